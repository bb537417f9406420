#pragma once

// UiSystem: the platform's UI services: the event system (phase 5), the canvas phase (13: canvas
// scalers, layout rebuilds, graphic meshes), the text measurer, sprites by name and the shared
// materials. One per Platform.

#include "platform/base/Ref.h"
#include "platform/base/Result.h"
#include "platform/scene/Material.h"
#include "platform/ui/DebugOverlay.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/TemplateLoader.h"
#include "platform/ui/TextMeasurer.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace m3::plat {

class Canvas;
class CanvasScaler;
class Graphic;
class Node;
class Services;
struct Sprite;
class TextGraphic;

class UiSystem {
public:
    explicit UiSystem(Services& platform);
    ~UiSystem();
    UiSystem(const UiSystem&) = delete;
    UiSystem& operator=(const UiSystem&) = delete;

    EventSystem& eventSystem() { return events_; }
    TemplateLoader& templates() { return templates_; }

    const TextMeasurer& measurer() const { return *measurer_; }
    void setMeasurer(std::unique_ptr<TextMeasurer> measurer);  // null: the headless one
    // Grows with each setMeasurer, so texts know their cached layouts are stale.
    uint64_t measurerGeneration() const { return measurerGeneration_; }

    // Sprites by name: first from the resolver (the resource service, once it runs), else
    // "<folder>/<name>.png" in the sprite folder, loaded once and shared. A name with a path
    // separator, "..", or found nowhere gives null.
    // A resolver answers null for a name it does not hold, and an error naming the file and what
    // is wrong for one it holds that does not load; that sprite is then broken as below.
    using SpriteResolver = std::function<Result<std::shared_ptr<const Sprite>>(std::string_view)>;
    void setSpriteResolver(SpriteResolver resolver) { spriteResolver_ = std::move(resolver); }
    void setSpriteFolder(std::filesystem::path folder) { spriteFolder_ = std::move(folder); }
    const std::filesystem::path& spriteFolder() const { return spriteFolder_; }
    std::shared_ptr<const Sprite> sprite(std::string_view name);
    // Whether sprite(name) found a file (in the sprite folder or through the resolver) that does
    // not decode. Such a file is logged once, as an error naming it and what is wrong, and gives
    // null like a missing one (templates show their fallback).
    bool isBrokenSprite(std::string_view name) const { return brokenSprites_.count(name) > 0; }
    std::string brokenSpriteError(std::string_view name) const;  // what is wrong with it ("" if fine)
    // True the first time an image (a file, a sprite's name) is reported as not drawable, so a
    // front end says so once however many renderers and frames meet it.
    bool firstReportOfBrokenImage(const std::string& key) { return reportedImages_.insert(key).second; }

    // One material per name, made on first use and shared by every caller after.
    std::shared_ptr<const Material> sharedMaterial(std::string_view name, std::string_view shader, bool grey);
    std::size_t materialCount() const { return materials_.size(); }
    // Render-texture format support and the global shader values.
    GraphicsSettings& graphics() { return graphics_; }
    DebugOverlay& debugOverlay() { return overlay_; }

    void runEventSystem() {  // phase 5
        overlay_.clear();
        events_.process();
    }
    void runCanvas();  // phase 13
    // The UTF-16 units the texts of one canvas lay out together at most, in draw order; those past
    // it are cut, with one warning for the canvas. Texts set after a template loaded count too.
    static constexpr std::size_t kDefaultCanvasGlyphBudget = 65536;
    std::size_t canvasGlyphBudget() const { return glyphBudget_; }
    void setCanvasGlyphBudget(std::size_t units) {
        glyphBudget_ = units;
        meshPassFull_ = true;
    }
    // A graphic's mesh went stale; the canvas phase builds it if the graphic is drawn.
    void noteDirtyGraphic(Graphic& graphic);

    // The frame's draw list (platform/ui/DrawList.h), shared by the canvas phase, raycasts and
    // rendering. Built again only when what it holds or its order may have changed (the scene's
    // revision, the screen size, a renderer's material); after a change of flags, components or
    // children that the scene queued, only the subtrees below it are walked again and their
    // entries put in place, while no sort unit comes or goes; after placement changes only the
    // entries below the moved nodes are brought up to date, in the same order (a caller still
    // holding the list keeps reading the old one). Between changes every caller gets the same list.
    std::shared_ptr<const std::vector<DrawEntry>> drawList();
    std::size_t drawListBuilds() const { return drawListBuilds_; }        // lists built so far
    std::size_t drawListRefreshes() const { return drawListRefreshes_; }  // placement refreshes so far
    // Lists brought up to date by walking again only the subtrees whose structure changed.
    std::size_t drawListSplices() const { return drawListSplices_; }

private:
    void noteBrokenSprite(std::string_view name, const std::string& error);

    Services& platform_;
    EventSystem events_;
    TemplateLoader templates_;
    std::unique_ptr<TextMeasurer> measurer_;
    uint64_t measurerGeneration_ = 0;
    std::filesystem::path spriteFolder_;
    SpriteResolver spriteResolver_;
    std::map<std::string, std::shared_ptr<const Sprite>, std::less<>> sprites_;
    std::map<std::string, std::string, std::less<>> brokenSprites_;  // name: what is wrong
    std::set<std::string> reportedImages_;
    std::map<std::string, std::shared_ptr<const Material>, std::less<>> materials_;
    GraphicsSettings graphics_;
    DebugOverlay overlay_;

    // What the list read from each renderer's material (its fields change without a notice).
    struct MaterialRead {
        const Renderer* renderer = nullptr;
        const Material* material = nullptr;
        std::string shader;
        std::optional<Vec4> area;
    };
    bool materialsChanged() const;
    void readMaterial(const Renderer& renderer);
    std::size_t materialReadsUsed_ = 0;
    // What the splices since the last mesh pass took out of the list and put in.
    bool takeSplices();  // false: a full look is needed
    struct SpliceChange {
        Graphic* graphic;
        Canvas* canvas;
        bool added;
    };
    std::vector<SpliceChange> spliced_;  // in the order they happened
    std::vector<DrawEntry> removedNow_;  // one splice's, before they join the lists above
    std::vector<DrawEntry> addedNow_;
    std::vector<const Node*> changed_;        // the structure queue, as taken
    std::vector<const Node*> ownPlacements_;  // what a splice's own walk placed

    // The scalers and layout roots of each scene, in the canvas phase's order, as found at a
    // structure revision.
    struct CanvasWork {
        struct PerScene {
            std::vector<Ref<CanvasScaler>> scalers;
            std::vector<Ref<Node>> layoutRoots;
        };
        std::uint64_t structureRevision = 0;
        std::vector<PerScene> scenes;
        std::vector<CanvasScaler*> scalers;  // working lists of a search, kept for their room
        std::vector<Node*> roots;
    };
    CanvasWork canvasWork_;

    // Meshes: after a new draw list every listed graphic is looked at once; until the next one
    // only those marked dirty since, those a refresh rewrote whose rect changed and those whose
    // mesh cannot be kept are built.
    std::size_t meshPassBuild_ = 0;  // the list the last full look went over
    bool meshPassFull_ = true;       // a new measurer: look at every graphic again
    std::uint64_t meshPass_ = 0;
    std::vector<Graphic*> builtEveryFrame_;  // from the current list, so alive while it is
    std::vector<Ref<Graphic>> dirtyGraphics_;
    std::vector<Ref<Graphic>> dirtyTaken_;
    std::shared_ptr<std::vector<DrawEntry>> drawList_;
    // Each canvas's share of the glyph budget handed out so far, made anew by each full look.
    bool shareGlyphs(TextGraphic& text, Canvas* canvas);  // true when what it lays out changed
    std::size_t& tallyOf(const Canvas* canvas);
    // Lists a graphic in this mesh pass: its text's share counted afresh, its mesh built unless
    // kept. mustFit: false, before the share, when the text would fill its canvas's tally.
    bool listInPass(Graphic& g, Canvas* canvas, bool mustFit);
    std::size_t glyphBudget_ = kDefaultCanvasGlyphBudget;
    std::unordered_map<const Canvas*, std::size_t> glyphsUsed_;
    std::unordered_map<const Canvas*, Ref<Canvas>> glyphWarned_;  // canvases said to be cut
    std::size_t* lastTally_ = nullptr;  // into glyphsUsed_, whose values stay put until it is cleared
    const Canvas* lastTallyOf_ = nullptr;
    KeptDrawList keptList_;
    std::vector<const Node*> moved_;         // the placement queue, as taken
    std::vector<std::uint32_t> meshChecks_;  // entries a refresh rewrote since the last mesh pass
    std::uint64_t drawListRevision_ = 0;
    std::vector<MaterialRead> materialReads_;
    std::size_t drawListBuilds_ = 0;
    std::size_t drawListRefreshes_ = 0;
    std::size_t drawListSplices_ = 0;
};

}  // namespace m3::plat
