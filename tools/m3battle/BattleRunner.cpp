#include "tools/m3battle/BattleRunner.h"

#include "tools/m3battle/ViewCheck.h"
#include "tools/m3sim/MessageTrace.h"
#include "tools/m3sim/Player.h"

#include "battle/BattleEventHooks.h"
#include "battle/BattleHelper.h"
#include "battle/BattleManager.h"
#include "battle/BattlePages.h"
#include "battle/BattlePoolHelper.h"
#include "battle/BattlePoolManager.h"
#include "battle/BattlePropUseControl.h"
#include "battle/BattleRecords.h"
#include "battle/BattleTypes.h"
#include "battle/BattleViewObserver.h"
#include "battle/views/BattleElementControlBase.h"
#include "battle/views/PieceSprite.h"
#include "battle/views/elements/ElementCupHolder.h"
#include "battle/views/elements/ElementCupHolderBg.h"
#include "battle/views/elements/ElementCupHolderControl.h"

#include "data/ConfigUtil.h"
#include "data/TableFolderSource.h"
#include "data/UserDataManager.h"
#include "resources/ComponentPoolManager.h"
#include "resources/ResourceManager.h"
#include "resources/SpriteLoader.h"
#include "ui/effects/EffectLoader.h"

#include "core/app/AppPlatform.h"
#include "core/app/GameManager.h"
#include "core/app/MessageDispatcher.h"
#include "core/files/FileCodec.h"
#include "core/files/PathTool.h"
#include "core/log/LogUtil.h"
#include "core/util/BoosterKinds.h"

#include "platform/HeadlessRunner.h"
#include "platform/app/Application.h"
#include "platform/input/ScriptedInput.h"
#include "platform/scene/Camera.h"
#include "platform/scene/Node.h"
#include "platform/scene/Renderer.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/sdl/SdlFonts.h"
#include "platform/sdl/TemplateSnapshot.h"
#include "platform/ui/TemplateLoader.h"
#include "platform/ui/UiSystem.h"

#include "engine/core/EngineContext.h"
#include "engine/core/EngineMessages.h"
#include "engine/core/MsgDispatch.h"
#include "engine/director/GameDirector.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#ifndef M3BATTLE_ASSETS_DIR
// These fallbacks are relative paths, so they resolve against the working directory unless the
// build defines the folders itself.
#define M3BATTLE_ASSETS_DIR "assets"
#endif
#ifndef M3BATTLE_PACKED_DIR
#define M3BATTLE_PACKED_DIR "packed"
#endif
#ifndef M3BATTLE_TABLE_DIR
#define M3BATTLE_TABLE_DIR "tables"
#endif

namespace m3battle {

namespace {
// An id that is not in the booster table counts as no fly prop, so it ends up with the props
// applied at the first swap wait.
bool isFlyProp(std::string_view id) {
    const m3::BoosterKind* kind = m3::FindBoosterKind(id);
    return kind != nullptr && kind->op == m3::BoosterOp::DoubleFish;
}
}  // namespace

const char* const BattleRunner::kUsage =
    "m3battle play (LEVEL.json | --level N) [m3sim play's options] [--view-trace FILE]\n"
    "              [--shot FRAME:FILE.png]... [--size WxH]\n"
    "           play the level through the battle controller to its end page and print one JSON\n"
    "           line: m3sim's fields, \"end\" (\"Page_BattleSuccess\" or \"MISSION_FAILD\") and\n"
    "           \"loose\" (pooled objects out of their pools that no view holds, and views\n"
    "           that stand for a piece or element the engine let go)\n"
    "   --level N       the level of that id (assets/levels/Level_N.json) with its row of the\n"
    "                   config tables\n"
    "   --view-trace F  one line per view event: FRAME KIND NAME key=value... (status, spawn,\n"
    "                   despawn, bus, page, sound, vibrate, move, select, neutral, camera,\n"
    "                   anim, spine); the same bytes for the same arguments\n"
    "   --shot F:FILE   draws frame F through the SDL front end on a software surface into\n"
    "                   FILE.png (repeatable)\n"
    "   --size WxH      the screen of the shots (default 1080x1920)\n"
    "   --touch         the player's moves go through the touch service as drags and double\n"
    "                   taps from cell centres in screen pixels\n"
    "   --input SCRIPT  no player: the moves are the script's pointer events, one a line,\n"
    "                   FRAME press|move|release X Y (screen pixels, origin bottom-left)\n"
    "   --pre-level L   the props chosen before the level, comma-separated (Prop_1,Prop_3,\n"
    "                   StepCountEx=7): the fly prop first and alone, the rest at the first swap\n"
    "                   wait, as the in-level screen applies them\n"
    "   --idle S        the player waits S seconds of swap wait before each move (0 to 600)\n"
    "   --use P[:C,R[>C,R]]  at the first swap wait the booster P is picked and, with a cell,\n"
    "                   applied through the touch path (a tap, or a swipe to the second cell);\n"
    "                   the player holds three of every booster\n"
    "   view-trace kinds also: move (an accepted swap or double tap), select, neutral (a\n"
    "                   stand-in view came or went, with item= what it stands for and its\n"
    "                   id=), camera (a tour began or ended), hint (the swap hint shown or\n"
    "                   cleared), prop (a booster picked, applied, counted, deducted or placed),\n"
    "                   cells (as the player moves: id=C,R, the cell of each view new or moved\n"
    "                   since the last such line)\n"
    "   element lines: FRAME KIND - item=K id=N fields (clear, sprite, order, click; move: a\n"
    "                   drill moves off; size: an ice bar shrinks; out: a crusher finished;\n"
    "                   piece: a cake piece taken; empty: a potion slot emptied; jump and land:\n"
    "                   an egg's hatch)\n"
    "   the JSON line also has \"props_used\": the boosters counted in the battle\n"
    "   exit codes: 0 done, 1 no end within --max-frames, 2 bad input (one line on stderr)\n";

namespace {

using m3::BattleManager;
using m3::EBattleStatus;

// The events of the in-level screen that the trace shows, in the order the screen knows them.
constexpr std::string_view kBusEvents[] = {
    "MISSION_COMPLETE",      "MISSION_FAILD",         "BATTLE_GAME_OVER",    "BATTLE_STEP_UPDATE",
    "BATTLE_STEP_ADD",       "BATTLE_STEP_USEUP",     "BATTLE_REBORN",       "BATTLE_SCORE_UPDATE",
    "BATTLE_MISSION_UPDATE", "SINGLE_MATCH_COMPLETE", "BATTLE_STATE_CHANGE", "TRY_SWAP_PIECE_SUCCESS",
};

// The switch has no default, so compilers that check enum switches can point out a new status
// here. A value outside the enum falls through to \"?\".
const char* statusName(EBattleStatus status) {
    switch (status) {
        case EBattleStatus::BattleStatus_None: return "BattleStatus_None";
        case EBattleStatus::BattleStatus_LevelStart: return "BattleStatus_LevelStart";
        case EBattleStatus::BattleStatus_Running: return "BattleStatus_Running";
        case EBattleStatus::BattleStatus_Pause: return "BattleStatus_Pause";
        case EBattleStatus::BattleStatus_WaitForReborn: return "BattleStatus_WaitForReborn";
        case EBattleStatus::BattleStatus_GameOver: return "BattleStatus_GameOver";
    }
    return "?";
}

// The whole text has to be the number: for \"12x\" from_chars stops at the x, ptr differs from end
// and the call fails, though value already holds 12. Callers must therefore not use value after a
// false. Leading blanks and a plus sign fail as well.
template <class T>
bool parseNumber(std::string_view text, T& value) {
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return ec == std::errc() && ptr == end && !text.empty();
}

std::string cellText(std::int32_t column, std::int32_t row) {
    return std::to_string(column) + "," + std::to_string(row);
}

// One line per view event, stamped with the frame it happened in.
class ViewTrace : public m3::BattleViewObserver {
public:
    // A null stream is allowed and turns line() into nothing, while OnMove still collects the
    // moves, which the report needs whether or not a trace is written.
    explicit ViewTrace(std::ostream* out) : out_(out) {}
    std::vector<m3sim::Move> moves;  // every accepted move, in order
    // Has to be set before the platform advances, because events raised inside the frame are
    // stamped with whatever number stands here.
    void setFrame(std::int64_t frame) { frame_ = frame; }
    // The fields are optional, and the space before them is written with them, so a line without
    // fields has no trailing blank.
    void line(std::string_view kind, std::string_view name, std::string_view fields = {}) {
        if (out_ == nullptr) return;
        *out_ << frame_ << ' ' << kind << ' ' << name;
        if (!fields.empty()) *out_ << ' ' << fields;
        *out_ << '\n';
    }
    void OnStatus(EBattleStatus status) override { line("status", statusName(status)); }
    void OnSpawn(m3::BattleObjectType type) override { line("spawn", typeName(type)); }
    void OnDespawn(m3::BattleObjectType type) override { line("despawn", typeName(type)); }
    void OnSound(std::string_view name) override { line("sound", name); }
    void OnVibrate(std::int32_t strength) override {
        line("vibrate", "-", "strength=" + std::to_string(strength));
    }
    void OnNeutral(std::string_view item, std::uint64_t id, bool shown) override {
        line("neutral", "-",
             "item=" + std::string(item) + " id=" + std::to_string(id) + (shown ? " shown" : " gone"));
    }
    // Two equal cells mean a double tap. It is stored with -1,-1 as the second cell, the form
    // m3sim's moves use, and traced with one cell: (2,3,2,3) gives \"tap at=2,3\", while (2,3,2,4)
    // gives \"swap from=2,3 to=2,4\".
    void OnMove(std::int32_t c0, std::int32_t r0, std::int32_t c1, std::int32_t r1) override {
        const bool tap = c0 == c1 && r0 == r1;
        moves.push_back(tap ? m3sim::Move{c0, r0, -1, -1} : m3sim::Move{c0, r0, c1, r1});
        line("move", tap ? "tap" : "swap",
             tap ? "at=" + cellText(c0, r0) : "from=" + cellText(c0, r0) + " to=" + cellText(c1, r1));
    }
    // A negative column says that the selection was cleared, and the row is then ignored.
    void OnSelect(std::int32_t column, std::int32_t row) override {
        line("select", "-", column < 0 ? std::string("none") : "cell=" + cellText(column, row));
    }
    void OnCamera(std::string_view what, std::string_view fields) override { line("camera", what, fields); }
    void OnAnimation(std::string_view kind, std::string_view name) override { line(kind, name); }
    void OnHint(std::string_view what, std::string_view fields) override { line("hint", what, fields); }
    void OnProp(std::string_view what, std::string_view fields) override { line("prop", what, fields); }
    void OnElement(std::string_view kind, std::string_view fields) override { line(kind, "-", fields); }
    // For a \"fly\" event the first word of fields moves into the name column: \"a b=1\" is
    // written as \"fly a b=1\". Without a space there is no word to split off, so the text stays
    // in the fields behind a dash.
    void OnFlight(std::string_view what, std::string_view fields) override {
        const std::size_t space = fields.find(' ');
        if (what == "fly" && space != std::string_view::npos)
            line(what, fields.substr(0, space), fields.substr(space + 1));
        else
            line(what, "-", fields);
    }

private:
    // A type without a name in the pool helper is shown by its number, so its spawn and despawn
    // lines can still be matched.
    static std::string typeName(m3::BattleObjectType type) {
        const std::string_view name = m3::BattlePoolHelper::TypeName(type);
        return name.empty() ? std::to_string(type) : std::string(name);
    }
    std::ostream* out_;
    std::int64_t frame_ = 0;
};

// The stand-in in-level screen and its pages: the result pages are recorded (a gold-stage award
// closes at once), events count nothing, records go nowhere.
class StandInScreen : public m3::BattlePages, public m3::BattleEventHooks, public m3::BattleRecords {
public:
    // The trace and the skill list are kept by reference, so both have to outlive the screen. In
    // play() the trace is declared before it and the skills belong to the caller's options.
    StandInScreen(ViewTrace& trace, std::int32_t levelId, const std::vector<m3sim::SkillDeclaration>& skills)
        : trace_(trace), levelId_(levelId), skills_(skills) {}

    // Joins the arguments behind a single key: for {3, 1} the first pass yields \"args=3\" and the
    // second appends \",1\". An empty list leaves the fields empty.
    void OpenPage(std::string_view pageName, const std::vector<std::int32_t>& args,
                  std::function<void()> onClosed) override {
        std::string fields;
        for (std::int32_t arg : args) fields += (fields.empty() ? "args=" : ",") + std::to_string(arg);
        trace_.line("page", pageName, fields);
        if (pageName == "Page_BattleSuccess" && end.empty()) end = "Page_BattleSuccess";
        // Runs inside OpenPage, before it returns, so whatever the battle does on closing happens
        // in the same call and a page does not hold up the run.
        if (onClosed) onClosed();
    }
    void ReturnToPage(std::string_view pageName) override { trace_.line("page", pageName, "return"); }
    void BlockInput(bool blocked) override { trace_.line("page", "-", blocked ? "block" : "unblock"); }
    // The level being played counts as the highest one unlocked, so the battle sees it as the
    // player's current level whatever its number.
    std::int32_t HighestUnlockedLevel() const override { return levelId_; }
    void IntoBattle(const m3::EnterBattleData&, bool, std::int32_t) override {}
    void OnFirstWin(const m3::EnterBattleData&, std::int32_t, bool) override {}
    void RecordReborn(std::int32_t, std::int32_t, std::int32_t) override {}
    void RecordLevelEnd(const m3::LevelEndRecord&) override {}
    // The skills join the level before its views are planned, so what they place is drawn.
    m3::Result<> LevelInEngine(m3::GameDirector& director) override {
        // An error returned here names the option, so a wrong skill declaration can be told from a
        // broken level file when it is reported to the user.
        if (const m3::Result<> declared = m3sim::declareSkills(director, skills_); !declared)
            return m3::makeError("--skill: " + declared.error());
        return {};
    }

    // Stays empty until the success page opens. A loss is not recorded here; play() learns of it
    // from the MISSION_FAILD listener.
    std::string end;

private:
    ViewTrace& trace_;
    std::int32_t levelId_;
    const std::vector<m3sim::SkillDeclaration>& skills_;
};

// Keeps the level's result.
class GameOverWatch : public m3::MsgDispatchDelegate {
public:
    // The first game over counts and later ones are ignored. The message is copied because the
    // reference is good just for the duration of the call, and seen is set after the copy, so seen
    // means that result is filled.
    void receiveMsg(m3::MsgDispatchType msgType, const m3::MsgBase& msgData) override {
        if (msgType != m3::MsgDispatchType::Msg_GameOver || seen) return;
        if (const auto* over = dynamic_cast<const m3::MsgGameOver*>(&msgData)) {
            result = *over;
            seen = true;
        }
    }
    bool seen = false;
    m3::MsgGameOver result;
};

BattleOutcome failure(int exitCode, std::string error) {
    BattleOutcome outcome;
    outcome.exitCode = exitCode;
    outcome.error = std::move(error);
    return outcome;
}

// The battle scene as the game ships it.
m3::Result<> buildBattleScene(m3::plat::Platform& platform) {
    // Reads the scene file and builds its roots one after another in the active scene. A file that
    // cannot be read, is not JSON or has no roots list gives an error with the reason; roots built
    // before a later one fails stay in the scene, and the caller then ends the run.
    const std::string file = std::string(M3BATTLE_ASSETS_DIR) + "/scenes/battleScene.scene.json";
    const m3::Result<std::string> text = m3sim::LevelRunner::readInput(file);
    if (!text) return m3::makeError(text.error());
    nlohmann::json scene;
    try {
        scene = nlohmann::json::parse(text.value());
    } catch (const nlohmann::json::exception& e) {
        return m3::makeError(file + ": " + e.what());
    }
    if (!scene.is_object() || !scene.contains("roots") || !scene["roots"].is_array())
        return m3::makeError(file + ": a scene needs a \"roots\" list");
    for (const nlohmann::json& root : scene["roots"]) {
        // The template loader takes a document with a single root, so each root of the scene is
        // wrapped in one of its own. The scene's file name goes along so that errors can point to
        // it.
        const nlohmann::json doc = {{"format", 1}, {"root", root}};
        const m3::plat::Result<m3::plat::Node*> built =
            platform.ui().templates().loadText(doc.dump(), {}, nullptr, file);
        if (!built) return m3::makeError(built.error());
    }
    // Without its picture the cover is a plain dark sheet over the board, so its fade shows.
    if (m3::plat::Node* cover = platform.scenes().activeScene().findByName("Background_Cover")) {
        if (auto* renderer = cover->getComponent<m3::plat::SpriteRenderer>()) {
            renderer->setColor({0.0f, 0.0f, 0.0f, 1.0f});
            renderer->setSize({20.0f, 30.0f});
        }
    }
    return {};
}

// The pointer events still to be queued, by frame (a gesture of the player or a script).
class PointerQueue {
public:
    void add(InputEvent event) { events_.push_back(event); }
    // True up to and including the frame of the last event. A double tap queued at frame 100 fills
    // frames 101 to 104, so the queue is busy at 104 and free at 105, and the player cannot start
    // a gesture on top of another.
    bool busy(std::int64_t frame) const {
        return std::any_of(events_.begin(), events_.end(),
                           [frame](const InputEvent& e) { return e.frame >= frame; });
    }
    // The events of this frame go to the input before the frame runs, in their order.
    void feed(std::int64_t frame, m3::plat::ScriptedInput& input) {
        // The cursor moves forward and does not go back, which works because events are added in
        // frame order. An event whose frame has already gone by is passed over instead of being
        // played late, where it would distort a gesture.
        while (next_ < events_.size() && events_[next_].frame <= frame) {
            const InputEvent& e = events_[next_++];
            if (e.frame < frame) continue;
            const m3::plat::Vec2 at{e.x, e.y};
            switch (e.kind) {
                case InputEvent::Kind::Press: input.press(at); break;
                case InputEvent::Kind::Move: input.moveTo(at); break;
                case InputEvent::Kind::Release: input.release(at); break;
            }
        }
    }

private:
    // Events stay in the list after they are fed; next_ marks where the unfed ones begin, so the
    // order of the vector must not be disturbed.
    std::vector<InputEvent> events_;  // frames not decreasing
    std::size_t next_ = 0;
};

// The HUD anchors of the stand-in screen: fixed places for the move counter and the targets.
m3::BattleUIData standInHud(m3::plat::Scene& scene) {
    m3::plat::Node& page = scene.createRoot("Page_Battle");
    m3::BattleUIData hud;
    hud.SortingOrder = 100;
    m3::plat::Node& step = page.createChild("StepObj");
    step.transform().setPosition({-3.5f, 7.5f, 0.0f});
    hud.StepObj = m3::plat::Ref<m3::plat::Node>(step);
    // A target icon for every target kind, in a row along the top of the screen.
    for (std::int32_t kind = 1; kind < m3::MissionTypeEnumCount; ++kind) {
        m3::plat::Node& icon = page.createChild("Mission_" + std::to_string(kind));
        // The row has five places: kind 1 stands at x = -1, kind 4 at 2, kind 5 at -2, and kind 6
        // is back at -1. Kinds five apart therefore share a spot, which is enough for icons that
        // merely serve as flight targets.
        icon.transform().setPosition({-2.0f + 1.0f * static_cast<float>(kind % 5), 7.5f, 0.0f});
        hud.MissionDic[static_cast<m3::MissionTypeEnum>(kind)] = m3::plat::Ref<m3::plat::Node>(icon);
    }
    return hud;
}

// The battle's templates and sounds come from the shipped bundles through the resource manager,
// as the game loads them. The runner is a development host: it opens the shipped bundles only,
// never downloaded ones, so it reads and writes nothing in a player's folder.
m3::Result<> startResources(const std::string& packedDir, m3::plat::HeadlessRunner& runner) {
    // Checks the folder, sets the paths, then starts the manager and waits for it. The index file
    // is looked for first, so that a wrong folder gives a plain message naming it instead of a
    // failure deep in the loading.
    const std::filesystem::path packed(packedDir);
    std::error_code error;
    const auto index = std::filesystem::status(packed / "Resources" / "builtin.index.json", error);
    if (error || !std::filesystem::is_regular_file(index))
        return m3::makeError(packedDir + ": no packed assets here (m3pack --out writes them)");
    // Never made nor read: the development host's bundle loader skips the persistent folder.
    std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    if (error) temporary = "/tmp";
    const m3::plat::Result<> paths =
        m3::PathTool::Init((temporary / "m3battle-no-player-data").string(), packedDir);
    if (!paths) return m3::makeError(paths.error());
    m3::ResourceManager* resources = m3::ResourceManager::instance();
    if (resources == nullptr) return m3::makeError("the resource manager cannot be made");
    resources->SetAssetSystemOptions({packed / "Resources", {}, 1});
    resources->SetDevelopmentHost(true);
    resources->SetResourceLoadType(m3::EResourceLoadType::AssetBundle);
    m3::plat::TaskHandle init = resources->startTask(resources->Init());
    // Init is a task that moves on as frames run, so the runner has to be stepped for it to
    // finish. The limit of 120 frames turns a start that hangs into an error.
    for (int n = 0; n < 120 && init.isRunning(); ++n) runner.advance(1);
    if (init.isRunning() || resources->Loader() == nullptr)
        return m3::makeError(packedDir + ": the resource manager did not start");
    // Asks for one asset the battle needs. A folder with a valid index but without the battle
    // bundle is caught here and not later by pools that cannot fill.
    if (resources->Loader()->GetCachedAssetInfo(m3::BattlePoolManager::kSoundsConfig) == nullptr)
        return m3::makeError(packedDir + ": no battle bundle among the packed ones");
    return {};
}

// With --level the level's row of the config tables counts (its never-a-fish cells, its
// hardness), read from the build's data files with the build's key set, as the game reads them.
m3::Result<> loadLevelTable(const std::string& tablesDir) {
    // The keys are loaded before the table source is set, since the data files are decoded with
    // them. Asking for the level table straight away then brings a wrong folder or key set to
    // light before the battle starts.
    const std::string keys = (std::filesystem::path(tablesDir) / "keys").string();
    if (const m3::plat::Result<> loaded = m3::FileDecoder::LoadKeyFolder(keys); !loaded)
        return m3::makeError(loaded.error());
    m3::ConfigUtil::SetSource(std::make_shared<m3::TableFolderSource>(tablesDir));
    if (m3::ConfigUtil::ConfigLevelData().Empty())
        return m3::makeError(tablesDir + ": the level table ConfigLevel_TableData did not load");
    return {};
}

}  // namespace

std::string BattleRunner::defaultPackedDir() {
    return M3BATTLE_PACKED_DIR;
}

std::string BattleRunner::defaultTablesDir() {
    return M3BATTLE_TABLE_DIR;
}

// Builds the path without looking whether the file exists; a missing level is reported by
// readInput when play() opens it.
std::string BattleRunner::levelFileOf(std::int32_t levelId) {
    return std::string(M3BATTLE_ASSETS_DIR) + "/levels/" + m3::BattleHelper::GetLevelIdStr(levelId) + ".json";
}

// Turns a script into events, one a line, and stops at the first bad line with its number. Blank
// lines and lines starting with # are skipped but still counted, so the numbers match what an
// editor shows. A text without events gives an empty list and no error.
m3::Result<std::vector<InputEvent>> BattleRunner::parseInput(std::string_view text) {
    if (text.size() > kMaxInputBytes)
        return m3::makeError("more than " + std::to_string(kMaxInputBytes) + " bytes of input");
    std::vector<InputEvent> events;
    std::size_t lineNumber = 0;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(begin, end - begin);
        // Steps over the line break. For a last line without one, end is the text's size, so begin
        // goes one past it and the loop ends.
        begin = end + 1;
        ++lineNumber;
        // Scripts with CRLF line ends are accepted; left in place, the carriage return would stick
        // to Y and make it no number.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        std::vector<std::string_view> words;
        std::size_t at = 0;
        while (at < line.size()) {
            while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
            // Blanks at the end of a line leave at on the line's end, so stop equals at and no
            // empty word is stored. Every stored word thus has at least one character, which the
            // front() below depends on.
            std::size_t stop = at;
            while (stop < line.size() && line[stop] != ' ' && line[stop] != '\t') ++stop;
            if (stop > at) words.push_back(line.substr(at, stop - at));
            at = stop;
        }
        if (words.empty() || words[0].front() == '#') continue;
        const std::string where = "line " + std::to_string(lineNumber) + ": ";
        if (words.size() != 4) return m3::makeError(where + "not FRAME press|move|release X Y");
        InputEvent event;
        if (!parseNumber(words[0], event.frame) || event.frame < 1)
            return m3::makeError(where + "the frame \"" + std::string(words[0]) +
                                 "\" is not a number above 0");
        // Equal frames are fine, so a press and a release may share one. Going backwards is
        // refused because PointerQueue reads its events in order and would skip the earlier one.
        if (!events.empty() && event.frame < events.back().frame)
            return m3::makeError(where + "frame " + std::to_string(event.frame) + " comes after frame " +
                                 std::to_string(events.back().frame));
        if (words[1] == "press")
            event.kind = InputEvent::Kind::Press;
        else if (words[1] == "move")
            event.kind = InputEvent::Kind::Move;
        else if (words[1] == "release")
            event.kind = InputEvent::Kind::Release;
        else
            return m3::makeError(where + "\"" + std::string(words[1]) + "\" is not press, move or release");
        // from_chars accepts \"nan\" and \"inf\", and a NaN would slip through the size
        // comparisons, which are false for it, so finiteness is tested separately.
        if (!parseNumber(words[2], event.x) || !parseNumber(words[3], event.y) || !std::isfinite(event.x) ||
            !std::isfinite(event.y) || std::fabs(event.x) > 1e6f || std::fabs(event.y) > 1e6f)
            return m3::makeError(where + "X and Y must be numbers of screen pixels");
        events.push_back(event);
    }
    return events;
}

namespace {

// Compares against ASCII ranges, so the answer does not depend on the locale, and bytes above 127
// are refused whether char is signed or not.
bool isIdChar(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Reads \"3,4\" as column 3, row 4. The text is split at the first comma and both parts must be
// whole numbers, so \"3,4,5\" fails on \"4,5\". The range is just a check of form; whether the
// board has the cell is decided later by the battle.
std::optional<std::pair<std::int32_t, std::int32_t>> parseCell(std::string_view text) {
    const std::size_t comma = text.find(',');
    std::int32_t column = 0;
    std::int32_t row = 0;
    if (comma == std::string_view::npos || !parseNumber(text.substr(0, comma), column) ||
        !parseNumber(text.substr(comma + 1), row) || column < 0 || row < 0 || column > 99 || row > 99)
        return std::nullopt;
    return std::pair{column, row};
}

}  // namespace

m3::Result<std::vector<std::string>> BattleRunner::parsePreLevel(std::string_view list) {
    std::vector<std::string> ids;
    std::size_t begin = 0;
    // The condition is <= so that an empty id after a trailing comma is seen: in \"Prop_1,\" the
    // comma is at 6, begin becomes 7, equal to the size, and the next pass finds the empty id. An
    // empty list fails the same way. Ids given twice are kept twice.
    while (begin <= list.size()) {
        std::size_t comma = list.find(',', begin);
        if (comma == std::string_view::npos) comma = list.size();
        const std::string_view id = list.substr(begin, comma - begin);
        begin = comma + 1;
        if (id.empty() || id.size() > 64) return m3::makeError("an empty or over-long prop id");
        for (char c : id) {
            if (!isIdChar(c) && c != '=')
                return m3::makeError("\"" + std::string(id) +
                                     "\" is not a prop id (letters, digits, _ and =)");
        }
        ids.emplace_back(id);
        if (ids.size() > kMaxPreLevelProps)
            return m3::makeError("more than " + std::to_string(kMaxPreLevelProps) + " props");
    }
    return ids;
}

// Splits at the first colon, then at the first arrow: \"Prop_1:2,3>2,4\" gives the prop, at =
// (2,3) and to = (2,4). Without a colon both cells stay unset and the prop is just picked. A colon
// with nothing behind it is an error, and so is an = in the id, which --pre-level does allow.
m3::Result<BattleOptions::Use> BattleRunner::parseUse(std::string_view text) {
    BattleOptions::Use use;
    const std::size_t colon = text.find(':');
    use.prop = std::string(text.substr(0, colon));
    if (use.prop.empty() || use.prop.size() > 64 ||
        !std::all_of(use.prop.begin(), use.prop.end(), [](char c) { return isIdChar(c); }))
        return m3::makeError("\"" + std::string(text) + "\" does not start with a prop id");
    if (colon == std::string_view::npos) return use;
    const std::string_view cells = text.substr(colon + 1);
    const std::size_t arrow = cells.find('>');
    use.at = parseCell(cells.substr(0, arrow));
    if (!use.at) return m3::makeError("\"" + std::string(cells) + "\" is not C,R or C,R>C,R (0 to 99)");
    if (arrow != std::string_view::npos) {
        use.to = parseCell(cells.substr(arrow + 1));
        if (!use.to) return m3::makeError("\"" + std::string(cells) + "\" is not C,R>C,R (0 to 99)");
    }
    return use;
}

// Sorts the arguments into this tool's own options, which are handled here, and the others, which
// go in their order to m3sim's parser. Options about the level, the input and the boosters are
// refused when repeated, while a second --view-trace, --size or --idle replaces the first.
m3::Result<BattleOptions> BattleRunner::parseArguments(const std::vector<std::string>& args) {
    BattleOptions options;
    options.packedDir = defaultPackedDir();
    options.tablesDir = defaultTablesDir();
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--touch") {
            options.touch = true;
            continue;
        }
        const bool ours = arg == "--level" || arg == "--view-trace" || arg == "--shot" || arg == "--size" ||
                          arg == "--input" || arg == "--pre-level" || arg == "--idle" || arg == "--use";
        if (!ours) {
            rest.push_back(arg);
            // The value of an m3sim option is passed on together with it, so a value that looks
            // like one of this tool's options is not taken for one. If the value is missing, the
            // bare option goes on and m3sim's parser has to deal with it. A new m3sim option with
            // a value needs a place in this list.
            if (arg == "--config" || arg == "--seed" || arg == "--player" || arg == "--dt" ||
                arg == "--max-frames" || arg == "--trace" || arg == "--skill") {
                if (i + 1 < args.size()) rest.push_back(args[++i]);
            }
            continue;
        }
        if (i + 1 >= args.size()) return m3::makeError(arg + " needs a value");
        const std::string& value = args[++i];
        if (arg == "--level") {
            std::int32_t id = 0;
            if (!parseNumber(std::string_view(value), id) || id < 1)
                return m3::makeError("--level \"" + value + "\" is not a level id above 0");
            if (options.levelId) return m3::makeError("--level is given twice");
            options.levelId = id;
        } else if (arg == "--view-trace") {
            if (value.empty()) return m3::makeError("--view-trace needs a file name");
            options.viewTracePath = value;
        } else if (arg == "--input") {
            if (value.empty()) return m3::makeError("--input needs a file name");
            if (!options.inputPath.empty()) return m3::makeError("--input is given twice");
            options.inputPath = value;
        } else if (arg == "--pre-level") {
            // Testing for a non-empty list is enough to notice a repeat, because parsePreLevel
            // does not succeed with an empty one.
            if (!options.preLevel.empty()) return m3::makeError("--pre-level is given twice");
            m3::Result<std::vector<std::string>> list = parsePreLevel(value);
            if (!list) return m3::makeError("--pre-level: " + list.error());
            options.preLevel = std::move(list).value();
        } else if (arg == "--idle") {
            double seconds = 0.0;
            if (!parseNumber(std::string_view(value), seconds) || !std::isfinite(seconds) || seconds < 0.0 ||
                seconds > kMaxIdleSeconds)
                return m3::makeError("--idle \"" + value + "\" is not a number of seconds from 0 to 600");
            options.idleSeconds = seconds;
        } else if (arg == "--use") {
            if (options.use) return m3::makeError("--use is given twice");
            m3::Result<BattleOptions::Use> use = parseUse(value);
            if (!use) return m3::makeError("--use: " + use.error());
            options.use = std::move(use).value();
        } else if (arg == "--shot") {
            // The first colon is the separator, so the file name may contain more: \"12:a:b.png\"
            // is frame 12 and file \"a:b.png\". Frame 0 is allowed and shows the board before the
            // first counted frame.
            const std::size_t colon = value.find(':');
            BattleOptions::Shot shot;
            if (colon == std::string::npos ||
                !parseNumber(std::string_view(value).substr(0, colon), shot.frame) || shot.frame < 0 ||
                colon + 1 >= value.size())
                return m3::makeError("--shot \"" + value + "\" is not FRAME:FILE.png");
            shot.file = value.substr(colon + 1);
            options.shots.push_back(std::move(shot));
        } else {
            // This last branch is --size, by elimination. An option added to the list in ours
            // without a branch of its own would be read as a size here.
            const std::size_t x = value.find('x');
            int width = 0;
            int height = 0;
            if (x == std::string::npos || !parseNumber(std::string_view(value).substr(0, x), width) ||
                !parseNumber(std::string_view(value).substr(x + 1), height) || width < 1 || height < 1 ||
                width > 4096 || height > 4096)
                return m3::makeError("--size \"" + value + "\" is not WxH, each 1 to 4096");
            options.width = width;
            options.height = height;
        }
    }
    if (options.touch && !options.inputPath.empty())
        return m3::makeError("--touch and --input exclude each other: a script has no player");
    // With --level the level's key stands as the file: a file given as well is then refused.
    if (options.levelId) rest.insert(rest.begin(), m3::BattleHelper::GetLevelIdStr(*options.levelId));
    // Remaining mistakes, such as an unknown option or a missing level, are left to m3sim's
    // parser, so both tools judge the shared options alike.
    m3::Result<m3sim::PlayOptions> play = m3sim::LevelRunner::parsePlayArguments(rest);
    if (!play) return m3::makeError(play.error());
    options.play = std::move(play).value();
    return options;
}

// Gives code outside this source the same HUD places that play() uses. It creates a new
// Page_Battle root with each call.
m3::BattleUIData BattleRunner::hudAnchors(m3::plat::Scene& scene) {
    return standInHud(scene);
}

// Runs one level from set-up to report. Bad input and a missing end come back as an outcome with
// an exit code and one error text, at whichever step they are found. The order of the local
// objects matters: the guards declared among them undo process-wide settings on every return path,
// the latest first.
BattleOutcome BattleRunner::play(const BattleOptions& options, std::ostream* viewTrace,
                                 std::ostream* engineTrace) {
    // The battle's log is for a developer; the tool's output is the report and the traces.
    m3::LogUtil::SetWriter([](m3::LogSeverity, std::string_view) {});
    // Declared ahead of everything else, so it is destroyed last and the log stays quiet while the
    // battle and the platform are taken down.
    struct LogReset {
        ~LogReset() { m3::LogUtil::Reset(); }
    } logReset;

    m3::EngineContext context;
    const m3::EngineContext::Scope engineScope(context);
    const m3::Result<> configured = m3sim::LevelRunner::loadConfig(context.config(), options.play.configPath);
    if (!configured) return failure(kExitBadInput, configured.error());
    const std::string levelFile = options.levelId ? levelFileOf(*options.levelId) : options.play.levelPath;
    const m3::Result<std::string> text = m3sim::LevelRunner::readInput(levelFile);
    if (!text) return failure(kExitBadInput, text.error());
    // A level given as a file has no id, so it is played as level 1. The id yields the key under
    // which the battle asks for the level text below.
    const std::int32_t levelId = options.levelId.value_or(1);
    PointerQueue pointer;
    if (!options.inputPath.empty()) {
        const m3::Result<std::string> script = m3sim::LevelRunner::readInput(options.inputPath);
        if (!script) return failure(kExitBadInput, script.error());
        m3::Result<std::vector<InputEvent>> events = parseInput(script.value());
        if (!events) return failure(kExitBadInput, "--input " + options.inputPath + ": " + events.error());
        for (const InputEvent& event : events.value()) pointer.add(event);
    }

    // The process-wide folders and tables this run sets are forgotten when it ends, after the game.
    struct GlobalsReset {
        // Stands before the runner on purpose: locals are destroyed in reverse order, so the scene
        // and its components are gone before the tables, keys and paths they may still use are
        // reset.
        ~GlobalsReset() {
            m3::ConfigUtil::Reset();
            m3::FileDecoder::Reset();
            m3::PathTool::Reset();
        }
    } globalsReset;
    m3::plat::HeadlessRunner runner;
    m3::plat::Platform& platform = runner.platform();
    platform.app().setScreenSize(options.width, options.height);
    // Pictures lay their text out with the fonts they are drawn with.
    std::shared_ptr<m3::plat::SdlFonts> fonts;
    // Stays null when no shots are asked for. The shot code below dereferences it, but just for a
    // matching entry of the same list, so the two conditions must stay in step.
    if (!options.shots.empty()) fonts = m3::plat::layOutWithSdlFonts(platform);
    const m3::AppPlatform::Scope appScope(platform);
    // The application object runs the frame hooks and the animator waits on the platform's clock,
    // as in the game. Given no folders it stops before its handlers: no sound, no scenes.
    platform.scenes().activeScene().createRoot("GameManager").addComponent<m3::GameManager>();
    // Repeated once the GameManager component has been added, so that the silent writer is the one
    // in force from here on.
    m3::LogUtil::SetWriter([](m3::LogSeverity, std::string_view) {});
    // The scene and its templates name their components by type, so the types have to be
    // registered before anything is built from them.
    m3::registerBattleTypes(platform.types());
    m3::RegisterEffectTemplateTypes(platform.ui());
    if (const m3::Result<> started = startResources(options.packedDir, runner); !started)
        return failure(kExitBadInput, started.error());
    // The boosters need the item table (which ids are props, which never run out) as well.
    if (options.levelId || options.use) {
        if (const m3::Result<> table = loadLevelTable(options.tablesDir); !table)
            return failure(kExitBadInput, table.error());
    }
    m3::plat::Scene& scene = platform.scenes().activeScene();
    scene.createRoot("Pools").addComponent<m3::ComponentPoolManager>();
    // The views load their art by name through the sprite loader, as in the game, where it comes
    // with the resources: without it every renderer keeps its template's picture or none.
    scene.createRoot("SpriteLoader").addComponent<m3::SpriteLoader>();
    if (const m3::Result<> built = buildBattleScene(platform); !built)
        return failure(kExitBadInput, built.error());
    // One frame is run before the battle manager is created, so that it finds the components of
    // the scene already started.
    runner.advance(1, options.play.dTime);  // the scene's components start

    // The fish paths the game reads with the battle's assets.
    const std::string fishPaths = std::string(M3BATTLE_ASSETS_DIR) + "/battle/FishBezierConfig.json";
    m3::Result<std::vector<m3::FishBezierData>> paths = m3::FishBezierFile::Load(fishPaths);
    if (!paths) return failure(kExitBadInput, paths.error());
    m3::BattleHelper::SetFishBezierDatas(m3::FishBezierFile::Table(paths.value()));

    ViewTrace trace(viewTrace);
    StandInScreen screen(trace, levelId, options.play.skills);
    // The battle is handed bare pointers to the local screen and trace. The Reset guard below
    // withdraws them before those objects go away.
    m3::BattleManager::SetServices({&screen, &screen, &screen, &trace});
    m3::BattleHelper::ClearLevelRuntimeCache();
    const std::string key = m3::BattleHelper::GetLevelIdStr(levelId);
    // The source answers for this one level and gives nothing for another, so a request for a
    // neighbouring level cannot receive the wrong board. It captures key and text by reference,
    // which is why it too must be withdrawn before play() returns.
    m3::BattleHelper::SetLevelTextSource([&](std::string_view asked) -> std::optional<std::string> {
        if (asked != key) return std::nullopt;
        return text.value();
    });
    // Quits the battle first, while its services and level text are still in place, and clears
    // them afterwards. Being declared after the trace, the screen and the text, this guard runs
    // before they are destroyed, and it also covers the early returns further down.
    struct Reset {
        ~Reset() {
            if (BattleManager* manager = BattleManager::getInstance()) manager->QuitGame();
            m3::BattleManager::SetServices({});
            m3::BattleHelper::SetLevelTextSource({});
            m3::BattleHelper::ClearLevelRuntimeCache();
            m3::MessageDispatcher::Reset();
            m3::GameDirector::getInstance().exitGame();
        }
    } reset;

    // The screen's listeners: the trace, and a loss's continue declined.
    bool lost = false;
    for (std::string_view name : kBusEvents) {
        // The name is captured by value because the loop variable changes, while lost and the
        // trace are captured by reference and live until play() ends. The dispatcher is reset by
        // the guard above, which removes these listeners.
        m3::MessageDispatcher::AddListener(
            name, m3::MessageHandler::Delegate::bindUnowned(&trace, std::string(name),
                                                            [&, name](const m3::IMessage&) {
                                                                trace.line("bus", name);
                                                                if (name == "MISSION_FAILD") lost = true;
                                                            }));
    }

    GameOverWatch watch;
    std::unique_ptr<m3sim::MessageTrace> engineWriter =
        engineTrace != nullptr ? std::make_unique<m3sim::MessageTrace>(*engineTrace) : nullptr;
    BattleManager& manager = BattleManager::CreateInstance();
    m3::MsgDispatch& bus = context.msgDispatch();
    bus.registMsgReceive(watch);
    if (engineWriter) bus.registMsgReceive(*engineWriter);
    // The bus holds references to the watch and the engine trace. This guard is declared after
    // both, so they are taken off the bus before they are destroyed.
    struct Unregister {
        m3::MsgDispatch& bus;
        m3::MsgDispatchDelegate& watch;
        m3::MsgDispatchDelegate* trace;
        ~Unregister() {
            bus.removeMsgReceive(watch);
            if (trace != nullptr) bus.removeMsgReceive(*trace);
        }
    } unregister{bus, watch, engineWriter.get()};

    m3::GameDirector& director = m3::GameDirector::getInstance();
    // Seeded before InitData, so that random draws made while the level loads already follow the
    // given seed and a run can be repeated.
    m3sim::seedEngine(context, director, options.play.seed);
    // Empty means that the callback has not come yet, which keeps a battle that is still loading
    // apart from one that has failed. The wait loop below ends on either answer.
    std::optional<m3::Result<>> loaded;
    manager.InitData(m3::EnterBattleData{levelId, m3::ELevelType::Normal, {}, 0},
                     [&loaded](const m3::Result<>& result) { loaded = result; });
    const double dt = options.play.dTime;
    // The pools fill over frames before the board is ready; those frames are the scene's, not play.
    for (int n = 0; n < 600 && !loaded; ++n) runner.advance(1, dt);
    // Running out of the 600 frames is reported as a run without an end, whereas an error from the
    // loading itself counts as bad input.
    if (!loaded) return failure(kExitNoEnd, levelFile + ": the battle did not get ready");
    if (!*loaded) return failure(kExitBadInput, levelFile + ": " + loaded->error());
    if (options.onReady) options.onReady();

    // Saves the pictures asked for at this frame; the same frame may be listed more than once with
    // different files. The first one that cannot be saved ends the run.
    auto shoot = [&](std::int64_t frame) -> m3::Result<> {
        for (const BattleOptions::Shot& shot : options.shots) {
            if (shot.frame != frame) continue;
            if (m3::plat::Result<> saved = m3::plat::screenshot(platform, *fonts, shot.file); !saved)
                return m3::makeError("--shot " + std::to_string(frame) + ": " + saved.error());
        }
        return {};
    };

    // The runner's player holds three of every booster; its record is never saved (no archive path).
    if (options.use) {
        // The stock is given before StartGame, so the boosters are there when the battle begins.
        // Without --use no such record is made.
        auto& user = scene.createRoot("UserDataManager").addComponent<m3::UserDataManager>();
        for (const m3::BoosterKind& kind : m3::kBoosterKinds) {
            m3::Prop prop;
            prop.Id = std::string(kind.id);
            prop.Count = kPlayerStock;
            user.AddProp(&prop);
        }
    }
    manager.LoadBattleUIData(standInHud(scene));
    manager.StartGame();
    manager.StartGameAfterLevelStart({});
    // Frame 0 is the state right after the start, before a counted frame has run; the main loop
    // begins at 1.
    if (m3::Result<> shot = shoot(0); !shot) return failure(kExitBadInput, shot.error());

    // A run without a seed gives the player seed 0, so the player's own random choices are still
    // fixed.
    m3sim::Player player(options.play.player, options.play.seed.value_or(0));
    // Refers to the trace's list, which OnMove fills, so the moves in the report are the ones that
    // were traced and not a second record that might differ.
    std::vector<m3sim::Move>& moves = trace.moves;
    const bool scripted = !options.inputPath.empty();
    // A move by touch: a drag from cell to cell, or two taps, one event a frame from the next.
    auto gesture = [&](std::int64_t from, const m3sim::Move& move) {
        // The events begin one frame after from, because the queue has already been fed for the
        // current frame and an event for it would be passed over. From frame 100 a tap gives
        // press, release, press, release at 101 to 104, and a drag gives press, move, release at
        // 101 to 103.
        const m3::plat::Vec2 a = manager.CellScreenPosition(move.column0, move.row0);
        using Kind = InputEvent::Kind;
        if (move.isTap()) {
            for (std::int64_t k = 0; k < 4; ++k)
                pointer.add({from + 1 + k, k % 2 == 0 ? Kind::Press : Kind::Release, a.x, a.y});
            return true;
        }
        const m3::plat::Vec2 b = manager.CellScreenPosition(move.column1, move.row1);
        pointer.add({from + 1, Kind::Press, a.x, a.y});
        pointer.add({from + 2, Kind::Move, b.x, b.y});
        pointer.add({from + 3, Kind::Release, b.x, b.y});
        return true;
    };
    // The run goes on for a while after the end page, so that closing animations can finish and
    // hand their views back before loose ones are counted. Rounding up makes a quotient of 66.7
    // into 67 frames, so the time is not cut short.
    const auto framesPastTheEnd = static_cast<std::int64_t>(std::ceil(kSecondsPastTheEnd / dt));
    // The in-level screen's order: the fly prop first and alone, the rest at the first swap wait.
    std::vector<std::string> flyProps;
    std::vector<std::string> otherProps;
    for (const std::string& id : options.preLevel) (isFlyProp(id) ? flyProps : otherProps).push_back(id);
    // A stage with nothing to do starts out as done, which lets the chain in the loop pass
    // straight to the next one.
    bool flyStarted = flyProps.empty();
    bool flyDone = flyProps.empty();
    bool othersApplied = otherProps.empty();
    bool useDone = !options.use;
    double idleFor = 0.0;
    const bool boosters = options.use || !options.preLevel.empty();
    // Asks for both the battle's status and the engine's state, since the engine may be at a swap
    // wait while the battle is paused or already over.
    auto waitingForSwap = [&] {
        return manager.BattleStatus == EBattleStatus::BattleStatus_Running &&
               director.MatchState() == m3::GameState::GameState_WaitSwap;
    };
    ViewCheck views;
    // The cell last traced for each view id, kept from move to move so that a cells line lists
    // just the views that are new or have moved.
    std::map<std::uint64_t, std::pair<std::int32_t, std::int32_t>> viewCells;
    // Zero can stand for \"not yet\" because counted frames start at 1.
    std::int64_t gameOverFrame = 0;
    std::int64_t endFrame = -1;
    std::string end;
    std::int64_t frame = 0;
    // Stops at the frame limit or after the extra frames, whichever comes first. With an end at
    // frame 500 and 60 extra frames, the last frame run is 560.
    while (frame < options.play.maxFrames && (endFrame < 0 || frame < endFrame + framesPastTheEnd)) {
        ++frame;
        trace.setFrame(frame);
        if (engineWriter) engineWriter->setFrame(frame);
        if (options.onFrame) options.onFrame(frame);
        // The order in a frame is fixed: the number is set for the traces, the pointer events are
        // fed, then the platform advances and reads them. Feeding after the advance would shift
        // each gesture by a frame against its script.
        pointer.feed(frame, runner.input());
        runner.advance(1, dt);
        const bool running = manager.BattleStatus == EBattleStatus::BattleStatus_Running;
        if (watch.seen && gameOverFrame == 0) gameOverFrame = frame;
        m3::BattlePropUseControl* props = m3::BattlePropUseControl::getInstance();
        bool boostersPending = false;
        if (running && !watch.seen && props != nullptr) {
            // One stage of the chain is started in a frame at most. The fly props have to report
            // back before the others are applied, and --use waits for both, so the boosters do not
            // overlap.
            if (!flyStarted && manager.BattleStatus == EBattleStatus::BattleStatus_Running) {
                flyStarted = true;
                props->UsePropBeforeLevel(flyProps, [&flyDone] { flyDone = true; });
            } else if (flyDone && !othersApplied && waitingForSwap()) {
                othersApplied = true;
                props->UsePropBeforeLevel(otherProps);
            } else if (flyDone && othersApplied && !useDone && waitingForSwap() && manager.IsTouchEnabled()) {
                // Marked as done before the pick, so the booster is tried once; a pick that is
                // refused does not repeat in later frames.
                useDone = true;
                if (props->ClickUseProp(options.use->prop, false) && options.use->at) {
                    // Through the touch path: a tap on the cell, or a swipe on to the second cell.
                    const auto [c0, r0] = *options.use->at;
                    manager.OnTouchBegin(manager.CellScreenPosition(c0, r0), 0.0f);
                    if (options.use->to) {
                        const auto [c1, r1] = *options.use->to;
                        manager.OnTouchMoved(manager.CellScreenPosition(c1, r1), 0.0f);
                    }
                    manager.OnTouchEnd(manager.CellScreenPosition(c0, r0), 0.0f);
                }
                // A prop the touch did not take (no cell, a cell it refuses, an id no touch uses)
                // is put down again, as the player would tap it off, so play goes on. One the pick
                // itself applies (the shuffle) is left to finish: it counts when the board settles.
                const m3::BoosterKind* kind = m3::FindBoosterKind(options.use->prop);
                const bool appliedByPick = kind != nullptr && kind->use == m3::BoosterUse::AtOnce;
                // A booster that is still picked here would keep boostersPending set and the
                // player would make no more moves. It is left alone when the pick itself applies
                // it or when a swap is being handled, because then it is at work.
                if (props->IsUsingProp() && !appliedByPick && !director.isCurrentSwapHandling()) {
                    trace.line("prop", "cancel", "id=" + props->UsingPropID());
                    props->ResetPropUseState();
                }
            }
            // Holds the player back until the stages are through, touch is enabled again and no
            // booster is in use. The second half counts just when boosters were asked for, so an
            // ordinary run keeps its timing.
            boostersPending = !flyDone || !othersApplied || !useDone ||
                              (boosters && (!manager.IsTouchEnabled() || props->IsUsingProp()));
        }
        if (running && !watch.seen && !boostersPending) {
            m3sim::startWaitingDrills(director);
            // The status is read again instead of using running, because a booster started above
            // may have changed it in this same frame. With an input script the player makes no
            // moves at all.
            const bool canMove = !scripted && manager.BattleStatus == EBattleStatus::BattleStatus_Running &&
                                 m3sim::Player::canMove(director);
            // --idle: the player lets the swap wait run that long before each move.
            if (canMove && idleFor + 1e-9 < options.idleSeconds) {
                // The small tolerance absorbs rounding: with --idle 0.8 and a step of 0.1, eight
                // steps add up to slightly less than 0.8, and without it the player would wait a
                // ninth frame.
                idleFor += dt;
            } else if (canMove) {
                idleFor = 0.0;
                // Views are checked at the moment the player may move, when the board has settled;
                // during a fall they would rightly differ from the engine's cells.
                if (options.checkViews) views.check(frame, manager, director);
                // Where the views stand when the player moves: a misplaced view changes the trace.
                if (viewTrace != nullptr) {
                    if (const std::string cells = changedViewCells(manager, director, viewCells);
                        !cells.empty())
                        trace.line("cells", "-", cells);
                }
                if (!options.touch) {
                    if (const std::optional<m3sim::Move> move = player.move(director)) {
                        // This way goes straight to the engine and past the battle's touch
                        // handling, so the move is reported to the trace by hand. A tap has -1 as
                        // its second cell and is passed with its own cell twice, the form OnMove
                        // recognises.
                        trace.OnMove(move->column0, move->row0, move->isTap() ? move->column0 : move->column1,
                                     move->isTap() ? move->row0 : move->row1);
                    }
                } else if (!pointer.busy(frame)) {
                    // The player's choice is handed to gesture, which queues pointer events.
                    // Nothing is recorded here: the move joins the list when the battle accepts it
                    // and reports it through OnMove.
                    player.move(director, [&](const m3sim::Move& move) { return gesture(frame, move); });
                }
            }
        }
        if (lost && manager.BattleStatus == EBattleStatus::BattleStatus_WaitForReborn) {
            // The continue page is declined: the battle ends without a second game over.
            manager.SetBattleStatus(EBattleStatus::BattleStatus_GameOver);
        }
        // The first end found fixes endFrame and is not looked for again. If both a loss and a
        // success page turn up in the same frame, the loss is the one reported.
        if (endFrame < 0) {
            if (!screen.end.empty()) end = screen.end;
            if (lost) end = "MISSION_FAILD";
            if (!end.empty()) endFrame = frame;
        }
        // Taken at the end of the pass, after the moves and boosters of this frame, so the picture
        // shows what they changed at once.
        if (m3::Result<> shot = shoot(frame); !shot) return failure(kExitBadInput, shot.error());
    }
    // Both the end page and the engine's game over message are needed, since the report below is
    // built from the message's result.
    if (endFrame < 0 || !watch.seen) {
        return failure(kExitNoEnd, levelFile + ": no end page within " +
                                       std::to_string(options.play.maxFrames) + " frames (" +
                                       std::to_string(moves.size()) + " moves made)");
    }
    // How long a run lasts is known just now, so a shot that was missed is reported after it:
    // frame 900 asked of a run that ended at 560 is an error, not a silently missing file.
    for (const BattleOptions::Shot& shot : options.shots) {
        if (shot.frame > frame)
            return failure(kExitBadInput, "--shot " + std::to_string(shot.frame) +
                                              ": the run ended at frame " + std::to_string(frame));
    }
    // The corner sprites of a joined area (butter, a cup group's floor) and a cup group's tray are
    // held by their element control, not by the view registry: still on a lost board, not loose.
    std::set<const m3::plat::Component*> heldByControls;
    // Goes through the kinds by number up to ItemType_IceCrusher. A kind numbered above it would
    // not be visited, and the tiles its control holds would then be counted as loose, so the bound
    // has to grow with the enum.
    for (std::int32_t kind = 0; kind <= static_cast<std::int32_t>(m3::ItemTypeEnum::ItemType_IceCrusher);
         ++kind) {
        auto* control = dynamic_cast<m3::BattleElementControlBase*>(
            manager.GetElementControl(static_cast<m3::ItemTypeEnum>(kind)));
        if (control == nullptr) continue;
        // Takes the different grid types of the controls as long as they are lists of lists of
        // tiles. Empty places are left out, so the set holds no null pointer.
        auto hold = [&heldByControls](const auto& grid) {
            for (const auto& line : grid)
                for (const m3::PieceSprite* tile : line)
                    if (tile != nullptr) heldByControls.insert(tile);
        };
        if (control->IsTiledElement()) hold(control->TiledBlockArray());
        if (const auto* cups = dynamic_cast<const m3::ElementCupHolderControl*>(control)) {
            for (const auto& [group, grid] : cups->GroupTiles()) hold(grid);
            for (const auto& [group, data] : cups->CupParents())
                if (const m3::ElementCupHolderBg* tray = data.Parent.get()) heldByControls.insert(tray);
        }
    }
    // Loose as well: a view the registry still holds for a piece or element the engine let go.
    std::size_t loose = viewsOfGoneObjects(manager, director);
    if (const m3::BattlePoolManager* pools = m3::BattlePoolManager::getInstance()) {
        // A spawned component is loose if it is neither registered with the manager nor held by an
        // element control. The count is added to the views whose engine object has gone.
        for (const m3::plat::Component* out : pools->SpawnedComponents(false))
            loose += manager.IsRegisteredView(out) || heldByControls.contains(out) ? 0 : 1;
    }
    // The JSON type keeps its keys in the order they were added, so the three fields below follow
    // m3sim's own and the line has the same layout from run to run.
    nlohmann::ordered_json report =
        m3sim::playReport(options.play.levelPath, watch.result, gameOverFrame, moves);
    report["end"] = end;
    report["loose"] = loose;
    const m3::BattlePropUseControl* used = m3::BattlePropUseControl::getInstance();
    // Without a booster control in the scene the count is reported as 0, so the field is present
    // in every report.
    report["props_used"] = used != nullptr ? used->PropUseCount : 0;
    BattleOutcome outcome;
    outcome.exitCode = kExitDone;
    outcome.report = m3sim::dumpReport(report);
    // Faults found in the views do not change the exit code: the outcome is still done, and the
    // caller has to look at the counts. They remain zero unless checkViews was set.
    outcome.viewFaults = views.faults();
    outcome.viewFaultCount = views.faultCount();
    outcome.viewChecks = views.checks();
    return outcome;
}

}  // namespace m3battle
