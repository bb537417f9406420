/*
 * Keeps one process-wide pointer, null until Install stores one; Install swaps the pointer and
 * deletes nothing, so ownership stays with the caller.
 */
#include "pages/rewards/RewardAdverts.h"

namespace m3 {

namespace {

RewardAdverts*& installedAdverts() {
    static RewardAdverts* adverts = nullptr;
    return adverts;
}

}  // namespace

void RewardAdverts::Install(RewardAdverts* adverts) {
    installedAdverts() = adverts;
}

RewardAdverts* RewardAdverts::Current() {
    return installedAdverts();
}

}  // namespace m3
