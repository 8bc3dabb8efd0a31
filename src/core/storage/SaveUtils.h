#pragma once
#include "base/DateTime.h"
#include "core/storage/SaveValue.h"
#include "engine/math/Vector.h"

/// Gives common values a fixed shape inside documents. An array with too few items throws `OutOfRange`.
namespace Vexlo::Core::SaveUtils {

SaveValue::Ptr SaveVector3(Vector3 vector);
Vector3 LoadVector3(const SaveValue::Ptr& value);

/// To the millisecond. Throws `Argument` unless the date is universal.
SaveValue::Ptr SaveDateTime(DateTime date);
/// Also reads a number of ticks.
DateTime LoadDateTime(const SaveValue::Ptr& value, DateTime defaultDate);

SaveValue::Ptr SaveTimeSpan(TimeSpan span);
/// Also reads a number of ticks.
TimeSpan LoadTimeSpan(const SaveValue::Ptr& value);

template <NamedEnum E> SaveValue::Ptr SaveEnum(E value) {
    return SaveValue::From(EnumName(value));
}

/// An unknown name throws; anything but a text gives the zero value.
template <NamedEnum E> E LoadEnum(const SaveValue::Ptr& value) {
    const auto* name = dynamic_cast<const SaveString*>(value.get());
    return name ? ParseEnum<E>(name->Value) : E{};
}

} // namespace Vexlo::Core::SaveUtils
