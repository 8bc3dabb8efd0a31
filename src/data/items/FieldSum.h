#pragma once
#include "base/Fields.h"

/// Adds `sign` times each field of `other` to that of `stats`, for a described record of ints and floats.
template <class Stats> Stats FieldSum(Stats stats, const Stats& other, int sign = 1) {
    for (const FieldInfo& field : TypeOf<Stats>().fields) {
        const auto add = [&]<class Number>(Number factor) {
            *static_cast<Number*>(field.In(&stats)) += factor * *static_cast<const Number*>(field.In(&other));
        };
        if (field.type().kind == TypeInfo::Kind::Integer)
            add(sign);
        else
            add(static_cast<float>(sign));
    }
    return stats;
}
