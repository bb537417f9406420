#pragma once

// Field operations shared by the event-record accessors of UserDataManager. Each takes the record
// the casting getter found (null: nothing happens, or the fallback is given) and marks the archive
// by its own rule. Private to the data library's sources.

#include "data/UserDataManager.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <memory>
#include <utility>

namespace m3::activity {

inline std::int32_t SaturatedAdd(std::int32_t a, std::int32_t b) {
    return std::int32_t(std::clamp<std::int64_t>(std::int64_t(a) + b,
                                                 std::numeric_limits<std::int32_t>::min(),
                                                 std::numeric_limits<std::int32_t>::max()));
}

// The record stored under the type when it is an R (a subclass of R too), else null.
template <class R>
R* Find(const UserDataManager& manager, std::int32_t type) {
    return dynamic_cast<R*>(manager.GetUserActivityInfo(type));
}

template <class R>
R* OfCycle(R* info, std::int32_t cycling) {
    return info && info->cycling == cycling ? info : nullptr;
}

// The stored R, or a new one that fill completes, stored under the type.
template <class R, class Fill>
R* FindOrCreate(UserDataManager& manager, std::int32_t type, Fill fill) {
    if (R* info = Find<R>(manager, type)) return info;
    auto fresh = std::make_unique<R>();
    fill(*fresh);
    R* kept = fresh.get();
    manager.SetUserActivityInfo(type, std::move(fresh));
    return kept;
}

// Set if changed: stores and marks only when the value differs.
template <class R, class T, class V>
void SetIfChanged(UserDataManager& manager, R* info, T R::*field, const V& value) {
    if (!info || info->*field == value) return;
    info->*field = value;
    manager.SetUserDataDirtyBase();
}

// Set: stores and marks.
template <class R, class T, class V>
void Set(UserDataManager& manager, R* info, T R::*field, const V& value) {
    if (!info) return;
    info->*field = value;
    manager.SetUserDataDirtyBase();
}

// Add: adds (0 too, which still marks), staying inside 32 bits.
template <class R>
void Add(UserDataManager& manager, R* info, std::int32_t R::*field, std::int32_t count) {
    if (!info) return;
    info->*field = SaturatedAdd(info->*field, count);
    manager.SetUserDataDirtyBase();
}

template <class R, class T>
T Get(const R* info, T R::*field, T fallback = T{}) {
    return info ? info->*field : fallback;
}

}  // namespace m3::activity
