#include "social/mqtt/StreamManager.h"

#include "base/Format.h"
#include "base/OrderedMap.h"
#include "base/Text.h"
#include "platform/sockets/SocketStream.h"
#include "platform/sockets/SourceAddress.h"
#include "social/mqtt/MqttLog.h"
#include "social/mqtt/QoSManager.h"

namespace ChatMqtt::Core {

void StreamManager::Connect(Platform::ByteStream& stream) {
    if (_channel.exchange(&stream) || _closing)
        throw Error(ErrorKind::InvalidOperation, "A client serves one connection");
    _connected = true;
    _qosManager.SetRunning(true);
    _reader = std::thread(&StreamManager::Listen, this);
}

void StreamManager::Listen() {
    try {
        for (char header = 0; !_closing;) {
            if (_channel.load()->Read({&header, 1}) == 0)
                throw Error(ErrorKind::Io, "The broker closed the connection");
            _qosManager.ProcessReceivedMessage(
                Messages::MessageFactory::CreateMessage(*_channel, static_cast<uint8_t>(header)));
            SettleResponse(Response::Arrived);
        }
    } catch (const std::exception&) {
        Logger::Log::WriteFailure();
        if (!_closing) {
            NoteFailure();
            Shutdown();
        }
    }
    SettleResponse(Response::None);
}

void StreamManager::NoteFailure() {
    const std::scoped_lock lock(_failureLock);
    _failure = Explain(std::current_exception());
}

std::string StreamManager::Failure() const {
    const std::scoped_lock lock(_failureLock);
    return _failure;
}

void StreamManager::SettleResponse(Response response) {
    if (Response awaited = Response::Awaited; _response.compare_exchange_strong(awaited, response))
        _response.notify_all();
}

bool StreamManager::WaitForResponse() {
    _response.wait(Response::Awaited);
    return _response == Response::Arrived;
}

void StreamManager::SendMessage(const Messages::MessagePtr& message) {
    if (!_connected) throw NotConnectedException("Not connected to any stream,  call Connect() first");
    try {
        const std::string packet = message->Serialise();
        _qosManager.ProcessSentMessage(message);
        const std::scoped_lock lock(_writing);
        // The broker closes as soon as it reads this, and that is no loss.
        if (message->msgType == Messages::MessageType::DISCONNECT) _closing = true;
        _channel.load()->Write(packet);
    } catch (const std::exception&) {
        Logger::Log::WriteFailure();
        NoteFailure();
        Shutdown();
    }
}

void StreamManager::Shutdown() {
    if (!_connected.exchange(false)) return;
    _qosManager.SetRunning(false);
    _channel.load()->Close();
    _qosManager.ProcessReceivedMessage(nullptr);
}

void StreamManager::Disconnect() {
    _closing = true;
    _connected = false;
    _qosManager.SetRunning(false);
    if (Platform::ByteStream* channel = _channel) channel->Close();
}

void StreamManager::Join() {
    if (_reader.joinable()) _reader.join();
}

namespace StreamFactory {
namespace {

constexpr const char *PARAM_HOST = "HOST", *PARAM_PORT = "PORT";
constexpr std::string_view DIV_SCHEME = "://";
constexpr char DIV_PORT = ':', DIV_PARAM = ';', DIV_VALUE = '=';

using Parameters = OrderedMap<std::string, std::string>;

Parameters GetParameters(std::string_view list) {
    Parameters parameters;
    while (!list.empty()) {
        const size_t end = list.starts_with(DIV_PARAM) ? list.size() : std::min(list.find(DIV_PARAM), list.size());
        const std::string_view piece = list.substr(0, end);
        if (const size_t divider = piece.find(DIV_VALUE); divider != 0 && divider != std::string_view::npos)
            parameters.Add(Text::ToUpper(piece.substr(0, divider)), std::string(piece.substr(divider + 1)));
        list.remove_prefix(std::min(end + 1, list.size()));
    }
    return parameters;
}

void CreateTcpStreams(Platform::SocketStream& stream, const Parameters& parameters) {
    stream.Connect(parameters.At(PARAM_HOST), ParseInt(parameters.ValueOr(PARAM_PORT, "0")), Platform::SourceAddress());
}

} // namespace

void OpenStream(Platform::SocketStream& stream, std::string_view connStr) {
    const size_t schemeEnd = connStr.find(DIV_SCHEME);
    if (schemeEnd == std::string_view::npos)
        throw MalformedConnectionStringException("Could not find :// in the connection string");
    const std::string scheme = Text::ToUpper(connStr.substr(0, schemeEnd));
    const std::string_view rest = connStr.substr(schemeEnd + DIV_SCHEME.size());
    const std::string_view address = rest.substr(0, rest.find(DIV_PARAM));

    Parameters parameters = GetParameters(rest.substr(std::min(address.size() + 1, rest.size())));
    const size_t portStart = address.rfind(DIV_PORT);
    if (portStart != std::string_view::npos) parameters.Add(PARAM_PORT, std::string(address.substr(portStart + 1)));
    parameters.Add(PARAM_HOST, std::string(address.substr(0, portStart)));
    if (scheme != "TCP") throw UnsupportedProtocolException(scheme + " is not supported at this time.");
    CreateTcpStreams(stream, parameters);
}

std::unique_ptr<Platform::ByteStream> CreateStream(std::string_view connStr) {
    auto stream = std::make_unique<Platform::SocketStream>();
    OpenStream(*stream, connStr);
    return stream;
}

} // namespace StreamFactory
} // namespace ChatMqtt::Core
