/*
 * Tests the MQTT client from single packets up to whole sessions with a real mosquitto broker. The
 * packet, topic and log tests run on their own; the session tests start a Broker process on free
 * ports and use its command-line clients as the other side. Events reach a Listener as a line of
 * notes, and the broker and its clients write log files in the test folder. Since these processes
 * run in real time, the tests poll notes and logs until the expected text appears before they take
 * the next step.
 */
#include "social/mqtt/Mqtt.h"

#include "base/Files.h"
#include "base/Format.h"
#include "engine/system/ChildProcess.h"
#include "engine/system/FreePort.h"
#include "platform/backend/BackendCertificates.h"
#include "social/mqtt/MqttLog.h"
#include "social/mqtt/StreamManager.h"
#include "social/mqtt/TopicTree.h"
#include "support/EngineTest.h"
#include "support/MemoryStream.h"

#include <csignal>

#include <gmock/gmock.h>

using namespace ChatMqtt;
using namespace ChatMqtt::Core::Messages;
using namespace std::literals;
using testing::HasSubstr;

namespace {

// Splits a packet as the factory expects it: the first byte is passed as the header, and the
// stream begins at the length field. The text must not be empty.
MessagePtr ReadPacket(std::string_view bytes) {
    MemoryStream stream(bytes.substr(1));
    return MessageFactory::CreateMessage(stream, static_cast<uint8_t>(bytes[0]));
}

/// A real broker with a plain port, a TLS port, and one that refuses everybody.
struct Broker {
    // The ports are chosen before the constructor's body runs, because the configuration file
    // needs their numbers.
    int port = Engine::FreePort(Engine::Protocol::Tcp), tlsPort = Engine::FreePort(Engine::Protocol::Tcp),
        closedPort = Engine::FreePort(Engine::Protocol::Tcp);
    Platform::IdentityFiles identity = Platform::BackendCertificates::Ensure(TestFolder(), {}, "test").chat;
    std::optional<Engine::ChildProcess> process;

    Broker() {
        // With per_listener_settings, the lines after each listener apply to that listener alone.
        // The second listener is closedPort: it allows no anonymous clients and names no password
        // file, so it turns everybody away. The certificate belongs to the third, tlsPort. Logging
        // everything is what lets the tests look for single packets in the log.
        Files::WriteAtomically(
            TestFolder() / "broker.conf",
            Format("user root\nper_listener_settings true\nlog_type all\n"
                   "listener {0} 127.0.0.1\nallow_anonymous true\nlistener {1} 127.0.0.1\nallow_anonymous false\n"
                   "listener {2} 127.0.0.1\nallow_anonymous true\ncertfile {3}\nkeyfile {4}\n",
                   port, closedPort, tlsPort, identity.certificate.string(), identity.key.string()));
        process.emplace(Engine::ChildProcess::Options{
            "/usr/sbin/mosquitto", {"-c", TestFolder() / "broker.conf"}, {}, TestFolder() / "broker.log"});
        // Clients must not connect before the broker listens, so the constructor waits for its log
        // to say that it runs.
        EXPECT_TRUE(Logs(" running"));
    }

    // Polls the whole file, so text written before the call counts too. A file that doesn't exist
    // yet reads as empty.
    static bool Logs(const std::string& text, const char* file = "broker.log") {
        return StepUntilReal([&] { return Text::Contains(Files::TryRead(TestFolder() / file).value_or(""), text); });
    }

    /// One of the broker's own command-line clients.
    Engine::ChildProcess Run(const char* program, std::vector<std::string> arguments) const {
        // The peers use the plain port, even when the client under test connects over TLS. Their
        // output goes to one shared peer.log.
        arguments.insert(arguments.end(), {"-h", "127.0.0.1", "-p", std::to_string(port)});
        return Engine::ChildProcess({program, arguments, {}, TestFolder() / "peer.log"});
    }
};

/// A client that notes all that happens to it.
class Listener {
public:
    Listener() {
        client->Connected.Add([this] { Note("connected"); });
        // A broker that answers with a refusal is noted by the name of its response; a connection
        // that ends without one is noted as "lost".
        client->ConnectionLost.Add(
            [this](auto refusal) { Note(refusal ? EnumName(refusal->connectionResponse) : "lost"); });
        client->Published.Add([this](CompleteArgs done) { Note(Format("published {0}", done.messageID)); });
        client->Subscribed.Add([this](CompleteArgs done) { Note(Format("subscribed {0}", done.messageID)); });
        client->Unsubscribed.Add([this](CompleteArgs done) { Note(Format("unsubscribed {0}", done.messageID)); });
        client->PublishArrived.Add([this](const PublishArrivedArgs& message) {
            Note(Format("{0}={1}@{2}", message.topic, message.payload, static_cast<int>(message.qos)));
            return true;
        });
    }
    // The client is declared before the mutex and the notes, so it would normally be destroyed
    // after them. Its handlers use both, so it has to go first.
    ~Listener() { client.reset(); }

    void Open(int port, Mqtt::CertificateCheck check = {}, bool tls = false) {
        client->InitClient("127.0.0.1", port, tls, std::move(check),
                           [this](NetWorkState state) { Note(EnumName(state)); });
    }
    // Returns a copy made under the lock, since handlers may add notes while a test is reading.
    std::string Notes() {
        const std::scoped_lock lock(_mutex);
        return _notes;
    }
    // The added semicolon keeps "published 1" from matching "published 12". A note may also hold
    // several in a row, such as "connected;CONNECTING".
    bool Hears(const std::string& note) {
        return StepUntilReal([&] { return Text::Contains(Notes(), note + ";"); });
    }

    std::unique_ptr<Mqtt> client = std::make_unique<Mqtt>("", "listener", "", "");

private:
    void Note(const std::string& note) {
        const std::scoped_lock lock(_mutex);
        _notes += note + ";";
    }

    std::mutex _mutex;
    std::string _notes;
};

} // namespace

// Compares whole packets byte by byte. The expected texts need the s suffix because they contain
// zero bytes, which would otherwise end them early.
TEST(MqttPackets, HaveTheirWireForms) {
    // The first length, 0x12, is 18: 12 bytes of fixed fields, then 3 each for the client id and
    // the user name. A blank password is left out, and flags 0x82 stand for a user name and a
    // clean session. In the second case the blank user name takes the password with it, leaving 15
    // bytes and no flags. The third carries a will: 12 + 3 + 3 + 5 is 23, or 0x17, and flags 0x2E
    // combine retain, QoS 1, will and clean session.
    const std::pair<std::string, std::string> cases[] = {
        {MqttConnectMessage("c", "a", " ", 30, true).Serialise(), "\x10\x12\0\6MQIsdp\3\x82\0\x1E\0\1c\0\1a"s},
        {MqttConnectMessage("c", "   ", "p", 30, false).Serialise(), "\x10\x0F\0\6MQIsdp\3\0\0\x1E\0\1c"s},
        {MqttConnectMessage("c", "", "", 30, "w", "bye", QoS::AtLeastOnce, true, true).Serialise(),
         "\x10\x17\0\6MQIsdp\3\x2E\0\x1E\0\1c\0\1w\0\3bye"s},
        {MqttPublishMessage(9, "é", "x", QoS::BestEfforts, true).Serialise(), "\x31\5\0\2éx"s},
        {MqttPublishMessage(9, "", std::string(16'380, 'x'), QoS::AtLeastOnce, false).Serialise().substr(0, 8),
         "\x32\x80\x80\1\0\0\0\x09"s},
        {MqttUnsubscribeMessage(2, {"t"}).Serialise(), "\xA0\5\0\2\0\1t"s},
        {MqttPubrelMessage(258).Serialise(), "\x60\2\1\2"s},
    };
    // In the short publish, "é" takes two bytes and the id 9 is missing, since QoS 0 carries none.
    // The long one has 2 bytes of topic length, 2 of id and 16380 of payload: 16384 in all, the
    // first length that needs three bytes. Id 258 is sent high byte first, as 1 and 2.
    for (const auto& [written, expected] : cases) EXPECT_EQ(written, expected);
}

TEST(MqttPackets, MalformedOnesAreReadFailures) {
    // A disconnect packet is no read failure, but it yields no message either.
    EXPECT_EQ(ReadPacket("\xE0\0"sv), nullptr);
    // In order: a connect packet, which this factory doesn't read, a reserved type, a missing
    // length, a length running past four bytes, a body shorter than its length, a topic longer
    // than the packet, a QoS 1 publish without an id, and a subscription answer too short for its
    // id.
    for (const std::string_view bytes : {"\x10\0"sv, "\xF0\0"sv, "\xD0"sv, "\x30\x80\x80\x80\x80\0"sv, "\x30\5\0\1t"sv,
                                         "\x30\2\0\5"sv, "\x32\3\0\1t"sv, "\x90\1\0"sv})
        EXPECT_THROW(ReadPacket(bytes), Error) << Text::ToHex(bytes);
}

TEST(MqttTopics, WildcardsMatchBothWays) {
    MatchTree::TopicTree<int> tree;
    // Value 1 is stored under two filters that both match "a/b", yet it must be collected only
    // once.
    for (const auto& [filter, value] : {std::pair{"a/#", 1}, {"a/b", 1}, {"a/b", 2}, {"a/+/b", 3}, {"+", 4}})
        tree.Add(filter, value);
    // In this tree "a/#" doesn't match "a" itself. The "+" in "a/+/b" also accepts the empty level
    // of "a//b", and a topic that contains a wildcard, "a/+", finds what is stored under "a/b".
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"a", {4}}, {"a/b", {1, 2}}, {"a//b", {1, 3}}, {"a/+", {1, 2}}, {"b/b", {}}};
    for (const auto& [topic, values] : cases) EXPECT_EQ(tree.CollectMatches(topic), values) << topic;
    // Remove takes the filter literally. Nothing was stored under "a/+", so the 2 under "a/b"
    // stays, while RemoveAll drops 1 from every filter.
    tree.Remove("a/+", 2);
    tree.RemoveAll(1);
    EXPECT_EQ(tree.CollectMatches("a/b"), std::vector{2});
}

TEST(MqttLog, AFullFileStartsAfresh) {
    Logger::FileLog log(TestFolder(), "chat");
    // With a limit of zero, any file counts as full.
    log.maxSize = 0;
    log.SetLoggingLevel(Logger::LogLevel::ERROR);
    log.Write(Logger::LogLevel::CRITICAL, "kept");
    log.Write(Logger::LogLevel::DEBUG, "dropped");
    // The pattern must match the entire file, so the dropped debug line would make it fail.
    EXPECT_THAT(Files::Read(log.Filename()), testing::MatchesRegex("[0-9/: -]+\\[CRITICAL\\]kept\n"));
}

TEST(Mqtt, ExchangesEveryQosWithTheBrokersOwnClientsOverTls) {
    Broker broker;
    const auto subscriber = broker.Run("mosquitto_sub", {"-t", "out", "-q", "2", "-i", "peer"});
    Listener listener;
    // Publishing before there is a connection throws; the message is not kept for later.
    EXPECT_THROW(listener.client->Publish("out", "early", QoS::BestEfforts, false), MqttNotConnectedException);
    listener.Open(broker.tlsPort, [](const Crypto::Certificate&) { return true; }, true);
    ASSERT_TRUE(listener.Hears("connected;CONNECTING"));
    listener.client->Subscribe("in/+", QoS::OnceAndOnceOnly);
    // Waits for both subscriptions. The broker would not deliver a message published before its
    // subscriber is registered.
    ASSERT_TRUE(listener.Hears("subscribed 1") && Broker::Logs("Sending SUBACK to peer"));

    for (const int qos : {0, 1, 2}) {
        // The text carries the QoS, so a message from an earlier round can't satisfy the check.
        // QoS 0 is never acknowledged, which is why no "published" note is expected for it.
        const int id = listener.client->Publish("out", Format("olá@{0}", qos), static_cast<QoS>(qos), false);
        EXPECT_TRUE(Broker::Logs(Format("olá@{0}", qos), "peer.log") &&
                    (qos == 0 || listener.Hears(Format("published {0}", id))));
        EXPECT_EQ(broker.Run("mosquitto_pub", {"-t", "in/x", "-m", "hi", "-q", std::to_string(qos)}).WaitForExit(30s),
                  0);
        EXPECT_TRUE(listener.Hears(Format("in/x=hi@{0}", qos)));
    }
    // These are the listener's answers to the incoming messages: PUBACK for QoS 1 and PUBCOMP at
    // the end of QoS 2.
    EXPECT_TRUE(Broker::Logs("Received PUBACK from listener") && Broker::Logs("Received PUBCOMP from listener"));
    EXPECT_TRUE(listener.Hears(Format("unsubscribed {0}", listener.client->Unsubscribe({"in/+"}))));
    listener.client->Disconnect();
    EXPECT_TRUE(Broker::Logs("Received DISCONNECT from listener"));
    // Once the client is gone no more notes can arrive, so a missing "lost" shows that an orderly
    // goodbye isn't reported as a failure.
    listener.client.reset();
    EXPECT_THAT(listener.Notes(), testing::Not(HasSubstr("lost")));
}

TEST(Mqtt, PingsResendsAndLeavesItsWill) {
    Broker broker;
    const auto subscriber = broker.Run("mosquitto_sub", {"-t", "wills", "-i", "peer"});
    Listener listener;
    listener.client->will = MqttParcel{"wills", "farewell"};
    listener.client->SetKeepAliveInterval(4);
    // With an interval of zero, an unacknowledged message is due again at the client's next pass.
    listener.client->SetResendInterval(0);
    listener.Open(broker.port);
    ASSERT_TRUE(listener.Hears("CONNECTING") && Broker::Logs("Sending SUBACK to peer"));

    // A stopped broker acknowledges nothing until the next pass has gone by.
    broker.process->Signal(SIGSTOP);
    listener.client->Publish("t", "again", QoS::AtLeastOnce, false);
    const auto passed = std::chrono::steady_clock::now() + 3s;
    ASSERT_TRUE(StepUntilReal([&] { return std::chrono::steady_clock::now() > passed; }));
    broker.process->Signal(SIGCONT);
    // In the broker's log, d1 marks a repeated delivery and q1 its QoS, so this line shows that
    // the message was sent again.
    EXPECT_TRUE(Broker::Logs("Received PUBLISH from listener (d1, q1") &&
                Broker::Logs("Received PINGREQ from listener"));

    // Destroyed without Disconnect, the client leaves no goodbye, and so the broker publishes its
    // will to the peer.
    listener.client.reset();
    EXPECT_TRUE(Broker::Logs("farewell", "peer.log"));
}

TEST(Mqtt, ReportsEachWayOfFailing) {
    Broker broker;
    // Each listener meets one kind of failure. They are declared after the broker, so they are
    // destroyed while it still exists.
    Listener refused, distrusting, unverified, unanswered, nobody, bereft;
    refused.Open(broker.closedPort);
    distrusting.Open(broker.tlsPort, [](const Crypto::Certificate&) { return false; }, true);
    // Without a check of its own, the client fails the TLS connection, since nothing vouches for
    // the test's certificate.
    unverified.Open(broker.tlsPort, {}, true);
    // A free port has nobody listening on it, so the system refuses the connection itself.
    nobody.Open(Engine::FreePort(Engine::Protocol::Tcp));
    EXPECT_TRUE(refused.Hears("NotAuthorized") && distrusting.Hears("ERROR") && unverified.Hears("ERROR") &&
                nobody.Hears("ERROR"));
    // Each tells why, for the log.
    EXPECT_EQ(refused.client->Failure(), "The broker refused the connection: NotAuthorized");
    EXPECT_EQ(distrusting.client->Failure(), "IoError: The server's certificate was refused");
    EXPECT_EQ(unverified.client->Failure(), "IoError: The TLS connection failed");
    EXPECT_EQ(nobody.client->Failure(), "IoError: Connection refused");
    // Must be connected before the broker is stopped, because its failure is the loss of a working
    // link.
    bereft.Open(broker.port);
    ASSERT_TRUE(bereft.Hears("CONNECTING"));

    // A stopped broker's port still takes connections, as the system does that on its behalf, but
    // no MQTT answer comes. That leads to a timeout rather than a refusal.
    broker.process->Signal(SIGSTOP);
    unanswered.client->connectLimit = 100ms;
    unanswered.Open(broker.port);
    EXPECT_TRUE(unanswered.Hears("TIMEOUT"));

    broker.process->Kill();
    EXPECT_TRUE(bereft.Hears("lost"));
    EXPECT_EQ(bereft.client->Failure(), "IoError: The broker closed the connection");
    EXPECT_THROW(bereft.client->Disconnect(), Core::NotConnectedException);
    EXPECT_THAT([] { Core::StreamFactory::CreateStream("udp://host:1"); },
                testing::ThrowsMessage<Error>("UDP is not supported at this time."));
}

TEST(Mqtt, MessageIdsSkipZero) {
    Broker broker;
    Listener listener;
    listener.Open(broker.port);
    // Accepted by the broker before the ids run round, so that a slow answer cannot close the link midway.
    ASSERT_TRUE(listener.Hears("connected"));
    // Each publish takes the next id even at QoS 0, where it isn't sent. 65535 is the largest
    // 16-bit id, and since zero is not allowed the next one must be 1.
    while (listener.client->Publish("t", "", QoS::BestEfforts, false) != 65'535) {
    }
    EXPECT_EQ(listener.client->Subscribe("t2", QoS::BestEfforts), 1);
}

TEST(Mqtt, SharedClientHandsEachSubscriberItsOwnFilters) {
    Broker broker;
    const auto peer = broker.Run("mosquitto_sub", {"-t", "shared/wills", "-t", "out", "-i", "peer"});
    ASSERT_TRUE(Broker::Logs("Sending SUBACK to peer"));
    auto client = MqttClientFactory::CreateSharedClient(Format("tcp://127.0.0.1:{0}", broker.port), "shared", "", "");
    std::mutex mutex;
    std::vector<std::string> heard;
    // Makes a named handler. The test keeps the returned delegates, because Unsubscribe needs the
    // same one to know which subscriber leaves.
    const auto subscriber = [&](const char* name) {
        return PublishArrivedDelegate(
            std::make_shared<const std::function<bool(const PublishArrivedArgs&)>>([&, name](const auto& message) {
                const std::scoped_lock lock(mutex);
                heard.push_back(Format("{0}:{1}={2}", name, message.topic, message.payload.ToString()));
                return true;
            }));
    };
    const auto any = subscriber("any"), one = subscriber("one");
    const auto heardText = [&] {
        const std::scoped_lock lock(mutex);
        return Text::Join(heard, " ");
    };

    // The first arguments set the will: its topic, its QoS and the text "gone", which the peer
    // must receive at the end.
    client->Connect("shared/wills", QoS::AtLeastOnce, "gone", false, true);
    EXPECT_THAT([&] { client->Connect(); }, testing::ThrowsMessage<Error>("A client serves one connection"));
    client->Subscribe({"in/+", QoS::AtLeastOnce}, any);
    client->Subscribe({"in/b", QoS::AtLeastOnce}, one);
    ASSERT_TRUE(Broker::Logs("Sending SUBACK to shared"));
    // Each publisher finishes before the next starts, so "in/a" arrives before "in/b".
    for (const char* topic : {"in/a", "in/b"})
        EXPECT_EQ(broker.Run("mosquitto_pub", {"-t", topic, "-m", "hi", "-q", "1"}).WaitForExit(30s), 0);
    ASSERT_TRUE(StepUntilReal([&] { return Text::Contains(heardText(), "one:in/b=hi"); }));
    // Comparing the whole text shows that "in/a" reached only the wildcard subscriber, and that
    // "in/b" reached both, once each.
    EXPECT_EQ(heardText(), "any:in/a=hi any:in/b=hi one:in/b=hi");

    // The subscriber that leaves a filter no longer hears it, while the other one's filter still matches.
    client->Unsubscribe("in/b", one);
    EXPECT_EQ(broker.Run("mosquitto_pub", {"-t", "in/b", "-m", "again", "-q", "1"}).WaitForExit(30s), 0);
    ASSERT_TRUE(StepUntilReal([&] { return Text::Contains(heardText(), "any:in/b=again"); }));
    EXPECT_THAT(heardText(), testing::Not(HasSubstr("one:in/b=again")));
    client->Publish("out", "from shared", QoS::AtLeastOnce, false);
    EXPECT_TRUE(Broker::Logs("from shared", "peer.log"));
    // Dropped without a disconnect, so the broker sends the will.
    client.reset();
    EXPECT_TRUE(Broker::Logs("gone", "peer.log"));
}

TEST(Mqtt, ConnectingNeedsAnAddress) {
    const auto nowhere = MqttClientFactory::CreateClient("", "nowhere", "", "");
    // The missing address is reported on connecting; creating the client with an empty one still
    // works.
    EXPECT_THAT([&] { nowhere->Connect(true); },
                testing::ThrowsMessage<MqttBrokerUnavailableException>("Unable to connect to the broker"));
    EXPECT_FALSE(nowhere->IsConnected());
    // A buffered client already throws when it is created, even with an address.
    EXPECT_THROW(MqttClientFactory::CreateBufferedClient("tcp://127.0.0.1:1", "buffered"), Error);
}
