#pragma once

// TableFacts: installs the table-backed facts that CommonHelper's booster, level, level-version
// and downloadable-chapter helpers read, for as long as this object lives. The start-up pipeline
// makes one once the config tables are read and keeps it for the run; destroying it takes back
// what it installed (what another installer put in its place since stays). Main thread only.

#include "data/TableBoosterFacts.h"
#include "data/TableDlcChapterFacts.h"

namespace m3 {

class TableFacts {
public:
    explicit TableFacts(DlcPacks* packs = nullptr);  // packs: the download manager, borrowed
    ~TableFacts();
    TableFacts(const TableFacts&) = delete;
    TableFacts& operator=(const TableFacts&) = delete;

private:
    TableBoosterFacts boosters_;
    TableDlcChapterFacts chapters_;
};

}  // namespace m3
