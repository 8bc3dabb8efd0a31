#pragma once
#include "base/Error.h"

#include <algorithm>
#include <vector>

/// A ring buffer of the most recent items.
template <class T> class CircularList {
public:
    explicit CircularList(int capacity) : _baseList(capacity) {}

    /// When full, replaces the oldest item.
    void Add(T element) {
        _baseList.at(_next) = std::move(element);
        _next = (_next + 1) % Capacity();
        _length = std::min(_length + 1, Capacity());
    }
    void Clear() { *this = CircularList(Capacity()); }

    int Length() const { return _length; }
    int Capacity() const { return static_cast<int>(_baseList.size()); }

    /// By age, 0 being the newest. An age of `Length` or more reaches older or never-written slots.
    T& operator[](int age) { return _baseList.at(SlotOf(age)); }
    const T& operator[](int age) const { return _baseList.at(SlotOf(age)); }
    T& Current() { return (*this)[0]; }
    const T& Current() const { return (*this)[0]; }

private:
    int SlotOf(int age) const {
        if (age < 0 || _baseList.empty()) throw Error(ErrorKind::OutOfRange, "No such item in the ring");
        return (_next - 1 - age + Capacity()) % Capacity();
    }

    std::vector<T> _baseList;
    int _next = 0;
    int _length = 0;
};
