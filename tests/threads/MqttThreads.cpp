// The MQTT client's threads against a real broker, with publishing and receiving at once from several threads. It
// builds into gravik-tests, and alone under the thread sanitizer as gravik-mqtt-tsan, which needs no engine.

#include "base/Text.h"
#include "social/mqtt/Mqtt.h"

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

#include <netinet/in.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

using namespace ChatMqtt;
using namespace std::chrono_literals;

namespace {

// Binding to port 0 lets the kernel pick an unused port, and getsockname reads back which one it
// was. The socket is closed before the number is returned, because the broker has to bind that
// port itself.
int FreeTcpPort() {
    const int socket = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{.sin_family = AF_INET, .sin_port = 0, .sin_addr = {htonl(INADDR_LOOPBACK)}};
    bind(socket, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    close(socket);
    return ntohs(address.sin_port);
}

// Polls on the calling thread every 10 ms, so a condition that reads what other threads write
// needs its own lock, as Tally has. The steady clock keeps the limit true when the wall clock is
// changed.
bool Eventually(const std::function<bool()>& condition, std::chrono::seconds limit = 10s) {
    for (const auto end = std::chrono::steady_clock::now() + limit; std::chrono::steady_clock::now() < end;) {
        if (condition()) return true;
        std::this_thread::sleep_for(10ms);
    }
    // One last look after the deadline, so that a condition which came true during the final sleep
    // still counts.
    return condition();
}

// A file that cannot be opened reads as an empty string, so a log can be polled before the broker
// has created it.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Returns the child's process id without waiting for it, so the caller has to reap it with
// waitpid. The words are taken by value because execvp wants pointers to mutable characters.
pid_t Spawn(std::vector<std::string> words) {
    std::vector<char*> argv;
    argv.reserve(words.size());
    // The pointers lead into the strings of words, which must stay unchanged until the exec. The
    // list is built before the fork because a child forked from a threaded process should not
    // allocate memory before it execs.
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0) {
        // A test that aborts must not leave its broker behind, holding the test's output open.
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The death signal covers a parent that dies after the prctl call. One that died before it
        // has already been replaced as this child's parent, so the ids differ and the child leaves
        // by itself.
        if (getppid() != parent) _exit(1);
        execvp(argv[0], argv.data());
        // Reached when the exec failed. _exit skips the exit handlers and the buffered output that
        // the child copied from the test process.
        _exit(127);
    }
    return pid;
}

/// A broker with a plain and a TLS port, for this test alone.
struct Broker {
    // The process id keeps apart test runs that go on at the same time.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("gravik-mqtt-threads-" + std::to_string(getpid()));
    int port = FreeTcpPort(), tlsPort = FreeTcpPort();
    pid_t pid = 0;

    // The order matters: the broker reads the certificate, the key and the configuration as it
    // starts, so all three must be complete by then.
    Broker() {
        std::filesystem::create_directories(folder);
        const std::string key = (folder / "key.pem").string(), certificate = (folder / "cert.pem").string();
        const pid_t made =
            Spawn({"openssl", "req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-days",
                   "2", "-subj", "/CN=127.0.0.1", "-keyout", key, "-out", certificate});
        int status = 0;
        waitpid(made, &status, 0);
        // The temporary stream closes at the end of this statement, which puts the whole file on
        // disk before the broker starts. A mosquitto started as root changes to the user named
        // here, who must be able to read the key and write the log. The tests search for packet
        // lines, hence all log types.
        std::ofstream(folder / "broker.conf")
            << "user " << getpwuid(getuid())->pw_name << "\nlog_type all\nlog_dest file "
            << (folder / "broker.log").string() << "\nlistener " << port
            << " 127.0.0.1\nallow_anonymous true\nlistener " << tlsPort << " 127.0.0.1\nallow_anonymous true\ncertfile "
            << certificate << "\nkeyfile " << key << "\n";
        // By its full name: an ordinary user's PATH leaves out the system programs' folder.
        pid = Spawn({"/usr/sbin/mosquitto", "-c", (folder / "broker.conf").string()});
        // EXPECT rather than ASSERT, since a fatal assertion returns from its function and cannot
        // be used in a constructor.
        EXPECT_TRUE(Logs(" running"));
    }
    // SIGKILL also ends a broker that a test has paused with SIGSTOP. One that a test has already
    // killed is still unreaped, so the process id is still its own until waitpid.
    ~Broker() {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        if (!getenv("KEEP_BROKER")) std::filesystem::remove_all(folder);
    }
    int Count(const std::string& text) const {
        const std::string log = Read(folder / "broker.log");
        int count = 0;
        for (size_t at = log.find(text); at != std::string::npos; at = log.find(text, at + 1)) ++count;
        return count;
    }
    // Looks through the whole log, old lines included, so the text should name the client where
    // one broker serves several.
    bool Logs(const std::string& text) const {
        return Eventually([&] { return Text::Contains(Read(folder / "broker.log"), text); });
    }
};

/// Counts what arrives, from whichever thread.
struct Tally {
    // Guards counts: the client's callbacks write it while the test's thread polls.
    std::mutex mutex;
    std::map<std::string, int> counts;

    void Note(const std::string& what) {
        const std::scoped_lock lock(mutex);
        ++counts[what];
    }
    std::string Summary() {
        const std::scoped_lock lock(mutex);
        std::string text;
        for (const auto& [what, count] : counts) text += what + "=" + std::to_string(count) + " ";
        return text;
    }
    // Looking up a name not seen yet inserts it with zero, so even this read changes the map and
    // needs the lock.
    int Of(const std::string& what) {
        const std::scoped_lock lock(mutex);
        return counts[what];
    }
};

// The handlers keep a reference to the tally, so it must outlive the client; the tests declare it
// first for that reason.
std::unique_ptr<Mqtt> Connected(int port, bool tls, Tally& tally) {
    auto client = std::make_unique<Mqtt>("", "threads-" + std::to_string(port), "", "");
    client->SetKeepAliveInterval(1);
    client->SetResendInterval(0);
    client->will = MqttParcel{"wills", "gone"};
    // The handlers are added before InitClient, so that no early event is missed.
    client->Connected.Add([&tally] { tally.Note("connected"); });
    client->ConnectionLost.Add([&tally](auto) { tally.Note("lost"); });
    client->Published.Add([&tally](CompleteArgs) { tally.Note("published"); });
    client->PublishArrived.Add([&tally](const PublishArrivedArgs& message) {
        tally.Note(message.topic);
        return true;
    });
    // The broker's certificate is self-signed, so the TLS check accepts whatever it is shown.
    // Without TLS there is nothing to check.
    client->InitClient("127.0.0.1", port, tls, tls ? Mqtt::CertificateCheck([](auto&) { return true; }) : nullptr,
                       [&tally](NetWorkState state) { tally.Note(EnumName(state)); });
    EXPECT_TRUE(Eventually([&] { return tally.Of("connected") == 1 && tally.Of("CONNECTING") == 1; }));
    return client;
}

} // namespace

TEST(MqttThreads, SendAndReceiveAtOnceOverEveryTransport) {
    const Broker broker;
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "TLS" : "TCP");
        Tally tally;
        auto client = Connected(tls ? broker.tlsPort : broker.port, tls, tally);
        const std::string topic = tls ? "tls" : "tcp";
        client->Subscribe(topic + "/#", QoS::OnceAndOnceOnly);
        // Publishing has to wait for this line: the broker does not keep an unretained message for
        // a subscription that comes later.
        ASSERT_TRUE(broker.Logs("Sending SUBACK to threads-" + std::to_string(tls ? broker.tlsPort : broker.port)));

        constexpr int Senders = 4, Each = 25;
        std::vector<std::jthread> senders;
        senders.reserve(Senders);
        for (int sender = 0; sender < Senders; ++sender)
            senders.emplace_back([&] {
                for (int message = 0; message < Each; ++message) {
                    // Alternates between levels 1 and 2, so a thread's 25 messages are 13 and 12.
                    // The level ends the topic, which lets the tally tell them apart.
                    const int qos = 1 + message % 2;
                    client->Publish(topic + "/" + std::to_string(qos), "x", static_cast<QoS>(qos), false);
                }
                // Level 0 is never acknowledged, so these four messages are not in the 4 * 25 =
                // 100 publications expected below.
                client->Publish(topic + "/0", "x", QoS::BestEfforts, false);
            });
        // Destroying the threads joins them, so all the Publish calls have returned from here on.
        senders.clear();
        // Every publication is acknowledged, and every one that the broker passes on arrives: under this load it
        // refuses some for its subscriber's quota.
        const std::string name = "threads-" + std::to_string(tls ? broker.tlsPort : broker.port);
        // Both sides are read anew at each poll. The "d0" in the broker's log marks a first
        // delivery, so a repeated one is not counted twice.
        EXPECT_TRUE(Eventually([&] {
            return tally.Of("published") == Senders * Each &&
                   tally.Of(topic + "/1") + tally.Of(topic + "/2") + tally.Of(topic + "/0") ==
                       broker.Count("Sending PUBLISH to " + name + " (d0");
        })) << tally.Summary();
        // The equality above would also hold if the broker had passed nothing on.
        EXPECT_GT(tally.Of(topic + "/2"), 0);
        // Keep-alive pings go out while nothing else does.
        EXPECT_TRUE(broker.Logs("Received PINGREQ from threads-" + std::to_string(tls ? broker.tlsPort : broker.port)));
        client->Disconnect();
        client.reset();
        EXPECT_EQ(tally.Of("lost"), 0);
    }
}

// Listing the folder opens a descriptor that is counted too, so only the difference between two
// calls means anything.
int OpenDescriptors() {
    return static_cast<int>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"), {}));
}

TEST(MqttThreads, ALostConnectionIsReportedOnceAndClosed) {
    Broker broker;
    const int before = OpenDescriptors();
    Tally tally;
    auto client = Connected(broker.port, false, tally);
    // Keeps publishing while the connection breaks, so that sending and receiving can both run
    // into the loss, which must still be reported once.
    std::jthread sender([&client](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            try {
                client->Publish("t", "x", QoS::AtLeastOnce, false);
            } catch (const MqttNotConnectedException&) {
                // An exception that left the thread's function would end the whole program.
                return;
            }
        }
    });
    kill(broker.pid, SIGKILL);
    EXPECT_TRUE(Eventually([&] { return tally.Of("lost") >= 1; }));
    sender.request_stop();
    // The sender uses the client by reference, so it must have ended before the client is
    // destroyed.
    sender.join();
    EXPECT_THROW(client->Disconnect(), Core::NotConnectedException);
    client.reset();
    // Counted again once the client is gone, so that a second report made while it closes would
    // show.
    EXPECT_EQ(tally.Of("lost"), 1);
    EXPECT_EQ(OpenDescriptors(), before) << "a socket was left open";
}

TEST(MqttThreads, AClientGivenUpAfterATimeoutNeverConnectsLate) {
    Broker broker;
    Tally tally;
    // The kernel still accepts TCP connections for a paused broker, but no MQTT answer comes, so
    // the attempt runs into its limit.
    kill(broker.pid, SIGSTOP);
    auto client = std::make_unique<Mqtt>("", "late", "", "");
    client->connectLimit = 100ms;
    client->Connected.Add([&tally] { tally.Note("connected"); });
    client->InitClient("127.0.0.1", broker.port, false, nullptr,
                       [&tally](NetWorkState state) { tally.Note(EnumName(state)); });
    EXPECT_TRUE(Eventually([&] { return tally.Of("TIMEOUT") == 1; }));
    // Given up, as the chat does with an attempt that took too long.
    client.reset();
    kill(broker.pid, SIGCONT);
    // The resumed broker finds the abandoned request waiting in its socket. This line proves that
    // it got that far before the counts are checked.
    EXPECT_TRUE(broker.Logs("Client late"));
    EXPECT_EQ(tally.Of("connected") + tally.Of("CONNECTING"), 0) << tally.Summary();
}

TEST(MqttThreads, SharedSubscribersComeAndGoWhileMessagesArrive) {
    const Broker broker;
    // Outlives the client, whose reader may still be handing a message to the subscriber as the test ends.
    std::atomic<int> heard = 0;
    auto client =
        MqttClientFactory::CreateSharedClient("tcp://127.0.0.1:" + std::to_string(broker.port), "shared", "", "");
    client->Connect(true);
    const auto subscriber = std::make_shared<const std::function<bool(const PublishArrivedArgs&)>>(
        [&heard](const PublishArrivedArgs&) { return ++heard, true; });
    client->Subscribe({"loop/#", QoS::AtLeastOnce}, subscriber);
    ASSERT_TRUE(broker.Logs("Sending SUBACK to shared"));

    // Messages reach the subscribers on the reader's thread while this one changes the filters.
    std::jthread publisher([&client](const std::stop_token& stop) {
        while (!stop.stop_requested()) client->Publish("loop/x", "x", QoS::AtLeastOnce, false);
    });
    for (int round = 0; round < 50; ++round) {
        const auto passing = std::make_shared<const std::function<bool(const PublishArrivedArgs&)>>(
            [](const PublishArrivedArgs&) { return true; });
        client->Subscribe({"loop/+", QoS::AtLeastOnce}, passing);
        // Both filters match "loop/x", so a second subscriber joins and leaves while messages for
        // it may be on their way. The last reference held here goes at the end of the round.
        client->Unsubscribe("loop/+", passing);
    }
    EXPECT_TRUE(Eventually([&] { return heard > 0; }));
    publisher.request_stop();
    // Joined before the disconnect, because this thread does not catch what Publish throws on a
    // closed connection.
    publisher.join();
    client->Disconnect();
}
