/*
 * Registers two member objects in three CommonHelper slots, the chapter object filling both the
 * chapter and the global one, and on destruction clears the slots still pointing at them.
 */
#include "data/TableFacts.h"

namespace m3 {

TableFacts::TableFacts(DlcPacks* packs) : chapters_(packs) {
    CommonHelper::SetBoosterFacts(&boosters_);
    CommonHelper::SetDlcChapterFacts(&chapters_);
    CommonHelper::SetGlobalTableFacts(&chapters_);
}

TableFacts::~TableFacts() {
    if (CommonHelper::GetBoosterFacts() == &boosters_) CommonHelper::SetBoosterFacts(nullptr);
    if (CommonHelper::GetDlcChapterFacts() == &chapters_) CommonHelper::SetDlcChapterFacts(nullptr);
    if (CommonHelper::GetGlobalTableFacts() == &chapters_) CommonHelper::SetGlobalTableFacts(nullptr);
}

}  // namespace m3
