#pragma once
#include "backend/server/Server.h"

namespace Backend {

/// The commands of `gravik-backend admin`. Only someone who can read the private folder can give them.
class Operator final : public Service {
public:
    using Arguments = std::vector<std::string>;
    /// Returns the line to print.
    using Command = std::function<std::string(Request&, const Arguments&)>;

    explicit Operator(Server& server);

    /// For other services. `usage` is the command's name and its arguments, the optional ones last and in brackets:
    /// "grant PLAYER WHAT AMOUNT", "chat-reports [PAGE]".
    static void AddCommand(Server& server, const std::string& usage, Command command);
    /// The players that an argument names: a public id, a nickname that only one player has, or "all". Names are not
    /// unique, so a name that several players share is refused rather than changing them all.
    static std::vector<Player*> PlayersNamed(Request& request, const std::string& name);

    /// Writes the file through which `Send` finds this back end.
    static void Publish(const Server& server, int port);
    /// Gives a command to the back end that runs in this data folder. Throws when it is refused.
    static std::string Send(const std::filesystem::path& dataFolder, const Arguments& words);
    static std::string Help();

    /// Throws the refusal that "maintenance" or "update-needed" has switched on.
    void DemandOpen() const;

private:
    std::string MoveClock(Request& request, const Arguments& arguments);
    std::string Grant(Request& request, const Arguments& arguments);
    std::string SetMode(Request& request, const Arguments& arguments);

    Server& _server;
};

} // namespace Backend
