#pragma once
#include "base/DateTime.h"
#include "server/api/ClanRecords.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

/// The rows of squads in the clan chat, among its messages. `Row` is the chat's row record, with `messageId`, `type`,
/// `playerName`, `message`, `showDialog`, `squad` and `timestamp`. The chat screen keeps the list and its counters;
/// this writes the squad rows into them.
template <class Row> class ClanSquadRows {
public:
    using Rows = std::vector<std::shared_ptr<Row>>;
    using SquadPtr = std::shared_ptr<Clan::Squad>;
    /// The row's text for a squad, such as "Squad for a ranked match".
    using Describe = std::function<std::string(const Clan::Squad&)>;

    static constexpr int SquadType = 15;

    ClanSquadRows(Rows& rows, int& newCount, int maxMessages, Describe describe)
        : _rows(rows), _newCount(newCount), _maxMessages(maxMessages), _describe(std::move(describe)) {}

    /// A squad without a time of its own is dated now, in UTC like every other row: the newest row read is stored
    /// and compared in UTC.
    static DateTime DateOf(const Clan::Squad& squad) { return squad.timestamp.value_or(Clock::UtcNow()); }

    /// Returns whether the list changed. A squad already shown is rewritten instead, and is not new.
    bool Add(const SquadPtr& squad) {
        if (Find(squad->squadId) != _rows.end()) return Update(squad);
        auto row = std::make_shared<Row>();
        Fill(*row, squad);
        _rows.push_back(row);
        if (static_cast<int>(_rows.size()) > _maxMessages) _rows.erase(_rows.begin());
        _newCount = std::clamp(_newCount + 1, 0, _maxMessages);
        return true;
    }

    /// A squad not shown yet is added.
    bool Update(const SquadPtr& squad) {
        const auto row = Find(squad->squadId);
        if (row == _rows.end()) return Add(squad);
        Fill(**row, squad);
        return true;
    }

    bool Remove(UniqueId squadId) {
        const auto row = Find(squadId);
        if (row == _rows.end()) return false;
        _rows.erase(row);
        return true;
    }

private:
    typename Rows::iterator Find(UniqueId squadId) {
        return std::ranges::find_if(_rows, [&](const std::shared_ptr<Row>& row) { return row->messageId == squadId; });
    }

    void Fill(Row& row, const SquadPtr& squad) const {
        row.messageId = squad->squadId;
        row.type = SquadType;
        row.playerName = "";
        row.message = _describe ? _describe(*squad) : "";
        row.showDialog = false;
        row.squad = squad;
        row.timestamp = DateOf(*squad);
    }

    Rows& _rows;
    int& _newCount;
    int _maxMessages;
    Describe _describe;
};
