/*
 * Stores vectors, dates and time spans as arrays of numbers and reads them back by position. The
 * order of the arguments in a Save function must match the indices in its Load function. A value
 * of an unsuitable type gives a default instead of an error.
 */
#include "core/storage/SaveUtils.h"

namespace Vexlo::Core::SaveUtils {
namespace {

// The fold runs from left to right, so the items keep the order of the arguments.
template <class... Numbers> SaveValue::Ptr ArrayOf(Numbers... numbers) {
    const auto array = std::make_shared<SaveArray>();
    (array->Add(SaveValue::From(numbers)), ...);
    return array;
}

const SaveArray* AsArray(const SaveValue::Ptr& value) {
    // The cast gives null for an empty pointer as well as for another type.
    return dynamic_cast<const SaveArray*>(value.get());
}

bool IsNumber(const SaveValue::Ptr& value) {
    return value && value->GetSaveValueType() == SaveValueType::Number;
}

} // namespace

SaveValue::Ptr SaveVector3(Vector3 vector) {
    return ArrayOf(vector.x, vector.y, vector.z);
}

Vector3 LoadVector3(const SaveValue::Ptr& value) {
    const SaveArray* array = AsArray(value);
    if (!array) return {};
    const auto item = [&](size_t index) { return SaveValue::ToFloat(array->At(index)); };
    return {item(0), item(1), item(2)};
}

SaveValue::Ptr SaveDateTime(DateTime date) {
    // The array has no place for the kind, so any other kind would be lost.
    if (date.Kind() != DateTimeKind::Utc) throw Error(ErrorKind::Argument, "DateTime should be UTC");
    return ArrayOf(date.Year(), date.Month(), date.Day(), date.Hour(), date.Minute(), date.Second(),
                   date.Millisecond());
}

DateTime LoadDateTime(const SaveValue::Ptr& value, DateTime defaultDate) {
    if (IsNumber(value)) return DateTime(SaveValue::ToInt64(value));
    const SaveArray* array = AsArray(value);
    if (!array) return defaultDate;
    const auto item = [&](size_t index) { return SaveValue::ToInt(array->At(index)); };
    return DateTime(item(0), item(1), item(2), item(3), item(4), item(5)).AddMilliseconds(item(6));
}

SaveValue::Ptr SaveTimeSpan(TimeSpan span) {
    return ArrayOf(span.Days(), span.Hours(), span.Minutes(), span.Seconds(), span.Milliseconds());
}

TimeSpan LoadTimeSpan(const SaveValue::Ptr& value) {
    if (IsNumber(value)) return TimeSpan::FromTicks(SaveValue::ToInt64(value));
    const SaveArray* array = AsArray(value);
    if (!array) return {};
    // Doubles keep the sum below from overflowing: 25 days alone are 2,160,000,000 ms, more than
    // an int holds.
    const auto item = [&](size_t index) -> double { return SaveValue::ToInt(array->At(index)); };
    // For 1 day, 2 h, 3 min, 4 s and 5 ms this gives 93,784 s and then 93,784,005 ms.
    return TimeSpan::FromMilliseconds((((item(0) * 24 + item(1)) * 60 + item(2)) * 60 + item(3)) * 1000 + item(4));
}

} // namespace Vexlo::Core::SaveUtils
