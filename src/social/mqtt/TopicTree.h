#pragma once
#include "base/Text.h"

#include <algorithm>

namespace ChatMqtt::MatchTree {

/// A topic or a filter, split at every "/", empty levels included.
struct Topic {
    static constexpr std::string_view TOPIC_ANY_ONE = "+", TOPIC_ANY_MANY = "#";
    static constexpr char TOPIC_SEPERATOR = '/';

    Topic(const std::string& text) : levels(Text::Split(text, TOPIC_SEPERATOR)) {}
    Topic(const char* text) : Topic(std::string(text)) {}

    std::vector<std::string> levels;
};

template <class T> class TopicNode {
public:
    using Levels = std::span<const std::string>;

    explicit TopicNode(std::string nodevalue) : _nodevalue(std::move(nodevalue)) {}

    void AddTopicValue(Levels levels, const T& value) {
        if (levels.empty()) return AddOnce(_values, value);
        const auto child = std::ranges::find(_children, levels[0], &TopicNode::_nodevalue);
        (child != _children.end() ? *child : _children.emplace_back(levels[0])).AddTopicValue(levels.subspan(1), value);
    }

    void CollectMatches(Levels levels, std::vector<T>& matches) const {
        // A "#" stays on for every further level, the deepest first.
        const size_t deepest = _nodevalue == Topic::TOPIC_ANY_MANY ? levels.size() : 0;
        for (size_t taken = deepest + 1; taken-- > 0;) CollectBelow(levels.subspan(taken), matches);
    }

    void Remove(Levels levels, const T& value) {
        if (levels.empty()) std::erase(_values, value);
        for (TopicNode& child : _children)
            if (!levels.empty() && child._nodevalue == levels[0]) child.Remove(levels.subspan(1), value);
    }

    void RemoveAll(const T& value) {
        std::erase(_values, value);
        for (TopicNode& child : _children) child.RemoveAll(value);
    }

private:
    static void AddOnce(std::vector<T>& values, const T& value) {
        if (std::ranges::find(values, value) == values.end()) values.push_back(value);
    }
    static bool IsWildcard(std::string_view level) {
        return level == Topic::TOPIC_ANY_ONE || level == Topic::TOPIC_ANY_MANY;
    }

    /// Wildcards match both ways: in the filter, and in the topic looked up.
    bool Matches(const std::string& levelstring) const {
        return levelstring == _nodevalue || IsWildcard(_nodevalue) || IsWildcard(levelstring);
    }

    void CollectBelow(Levels levels, std::vector<T>& matches) const {
        if (levels.empty()) {
            for (const T& value : _values) AddOnce(matches, value);
            return;
        }
        for (const TopicNode& child : _children) {
            if (child.Matches(levels[0])) child.CollectMatches(levels.subspan(1), matches);
            if (levels[0] == Topic::TOPIC_ANY_MANY) child.CollectMatches(levels, matches);
        }
    }

    std::string _nodevalue;
    std::vector<TopicNode> _children;
    std::vector<T> _values;
};

/// Values under topic filters. "a/#" matches "a/b" and "a/b/c", but not "a". It has no lock of its own.
template <class T> class TopicTree {
public:
    void Add(const Topic& topic, const T& value) { _rootNode.AddTopicValue(topic.levels, value); }
    /// From the filter written exactly so.
    void Remove(const Topic& topic, const T& value) { _rootNode.Remove(topic.levels, value); }
    void RemoveAll(const T& value) { _rootNode.RemoveAll(value); }
    void RemoveAll() { *this = {}; }

    /// Each value once.
    std::vector<T> CollectMatches(const Topic& topic) const {
        std::vector<T> matches;
        _rootNode.CollectMatches(topic.levels, matches);
        return matches;
    }

private:
    TopicNode<T> _rootNode{"."};
};

} // namespace ChatMqtt::MatchTree
