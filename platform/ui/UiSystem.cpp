#include "platform/ui/UiSystem.h"

#include "platform/base/Log.h"
#include "platform/base/Services.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SceneManager.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasScaler.h"
#include "platform/ui/DrawList.h"
#include "platform/ui/DrawListStorage.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Sprite.h"
#include "platform/ui/Text.h"

#include <algorithm>

namespace m3::plat {

UiSystem::UiSystem(Services& platform)
    : platform_(platform),
      events_(platform),
      templates_(platform),
      measurer_(std::make_unique<TextMeasurer>()),
      keptList_(platform) {}

UiSystem::~UiSystem() = default;

void UiSystem::setMeasurer(std::unique_ptr<TextMeasurer> measurer) {
    measurer_ = measurer ? std::move(measurer) : std::make_unique<TextMeasurer>();
    ++measurerGeneration_;
    meshPassFull_ = true;
}

std::shared_ptr<const Sprite> UiSystem::sprite(std::string_view name) {
    if (name.empty() || name.find('/') != std::string_view::npos ||
        name.find('\\') != std::string_view::npos || name.find("..") != std::string_view::npos) {
        return nullptr;
    }
    if (spriteResolver_) {
        Result<std::shared_ptr<const Sprite>> resolved = spriteResolver_(name);
        if (!resolved) {
            // Held there but not drawable: the sprite folder's copy would hide what ships.
            noteBrokenSprite(name, resolved.error());
            return nullptr;
        }
        if (resolved.value()) return std::move(resolved).value();
    }
    if (spriteFolder_.empty()) return nullptr;
    if (auto it = sprites_.find(name); it != sprites_.end()) return it->second;
    if (isBrokenSprite(name)) return nullptr;
    const std::filesystem::path file = spriteFolder_ / (std::string(name) + ".png");
    Result<std::shared_ptr<const Sprite>> loaded = Sprite::loadWholePng(file);
    if (loaded) {
        sprites_.emplace(std::string(name), loaded.value());
        return loaded.value();
    }
    std::error_code ec;
    if (std::filesystem::symlink_status(file, ec).type() != std::filesystem::file_type::not_found) {
        noteBrokenSprite(name, loaded.error());
    }
    return nullptr;
}

void UiSystem::noteBrokenSprite(std::string_view name, const std::string& error) {
    // There but not an image that draws: said once, then drawn as the template's fallback or not
    // at all.
    if (brokenSprites_.emplace(std::string(name), error).second)
        platform_.log().error("sprite '" + std::string(name) + "': " + error);
}

std::string UiSystem::brokenSpriteError(std::string_view name) const {
    const auto it = brokenSprites_.find(name);
    return it == brokenSprites_.end() ? std::string() : it->second;
}

std::shared_ptr<const Material> UiSystem::sharedMaterial(std::string_view name, std::string_view shader,
                                                         bool grey) {
    if (auto it = materials_.find(name); it != materials_.end()) return it->second;
    auto made = std::make_shared<Material>();
    made->name = std::string(name);
    made->shader = std::string(shader);
    made->grey = grey;
    materials_.emplace(std::string(name), made);
    return made;
}

namespace {
constexpr std::size_t kKeptCanvasTallies = 4096;

bool effectsKeepMesh(const Node& n) {
    for (std::size_t i = 0; i < n.componentCount(); ++i) {
        Component& c = n.component(i);
        if (c.isDestroying() || !c.enabled()) continue;
        if (const auto* effect = castTo<MeshEffect>(&c); effect && !effect->keepsCleanMesh()) return false;
    }
    return true;
}
}  // namespace

void UiSystem::runCanvas() {
    SceneManager& scenes = platform_.scenes();
    if (canvasWork_.structureRevision != scenes.structureRevision()) {
        // Where the scalers and layout roots are changes only with the tree: found again then,
        // among the live scalers and layout controllers (no walk of the tree), in walk order.
        // The lists are refilled in place, keeping their storage.
        canvasWork_.scenes.resize(2);
        for (CanvasWork::PerScene& found : canvasWork_.scenes) {
            found.scalers.clear();
            found.layoutRoots.clear();
        }
        std::vector<CanvasScaler*>& scalers = canvasWork_.scalers;
        std::vector<Node*>& roots = canvasWork_.roots;
        scalers.clear();
        roots.clear();
        constexpr std::uint32_t kLayout = ComponentKind::LayoutGroup | ComponentKind::ContentSizeFitter;
        for (Component* c : scenes.liveComponents()) {
            if (auto* s = castTo<CanvasScaler>(c)) scalers.push_back(s);
            if ((c->kinds() & kLayout) == 0) continue;
            // Layout roots: a layout controller whose parent is not one.
            Node& n = c->node();
            if (n.parent() && LayoutRebuilder::isLayoutController(*n.parent())) continue;
            roots.push_back(&n);
        }
        std::sort(scalers.begin(), scalers.end(),
                  [&](const CanvasScaler* x, const CanvasScaler* y) { return scenes.walksBefore(*x, *y); });
        std::sort(roots.begin(), roots.end(),
                  [&](const Node* x, const Node* y) { return scenes.walksBefore(*x, *y); });
        roots.erase(std::unique(roots.begin(), roots.end()), roots.end());  // two controllers on one node
        const auto sceneIndex = [&](const Node& n) -> std::optional<std::size_t> {
            const Scene* scene = &n.scene();
            if (scene == &scenes.activeScene()) return 0;
            if (scene == &scenes.keptScene()) return 1;
            return std::nullopt;
        };
        for (CanvasScaler* s : scalers) {
            if (const std::optional<std::size_t> k = sceneIndex(s->node()))
                canvasWork_.scenes[*k].scalers.emplace_back(*s);
        }
        for (Node* n : roots) {
            if (const std::optional<std::size_t> k = sceneIndex(*n))
                canvasWork_.scenes[*k].layoutRoots.emplace_back(*n);
        }
        canvasWork_.structureRevision = scenes.structureRevision();
    }
    for (const CanvasWork::PerScene& found : canvasWork_.scenes) {
        for (const Ref<CanvasScaler>& s : found.scalers) {
            if (CanvasScaler* scaler = s.get(); scaler && scaler->enabled() && !scaler->isDestroying())
                scaler->apply();
        }
        for (const Ref<Node>& root : found.layoutRoots) {
            if (Node* n = root.get(); n && n->activeInHierarchy() && !n->isDestroying())
                LayoutRebuilder::rebuildNow(*n);
        }
    }
    const std::shared_ptr<const std::vector<DrawEntry>> list = drawList();
    if (!meshPassFull_ && meshPassBuild_ == drawListBuilds_ && !takeSplices()) meshPassFull_ = true;
    if (meshPassFull_ || meshPassBuild_ != drawListBuilds_) {
        spliced_.clear();
        meshPassFull_ = false;
        meshPassBuild_ = drawListBuilds_;
        ++meshPass_;
        builtEveryFrame_.clear();
        // The tallies start again at nothing; the canvases' places are kept, so a frame that
        // lists the same canvases again takes nothing from the heap. Places of canvases gone (or
        // an address taken again) only count from zero: cleared when they grow many.
        if (glyphsUsed_.size() > kKeptCanvasTallies) {
            glyphsUsed_.clear();
        } else {
            for (auto& [canvas, used] : glyphsUsed_) used = 0;
        }
        lastTally_ = nullptr;
        for (const DrawEntry& e : *list) {
            Graphic* g = e.graphic;
            if (g) listInPass(*g, e.canvas, false);
        }
        dirtyGraphics_.clear();
        meshChecks_.clear();
        return;
    }
    // The same list as last frame: only what was marked since and the rects a refresh reached.
    // A text's string may have changed since it was counted: its canvas's tally follows first.
    const auto rebuild = [this](Graphic& g) {
        if (TextGraphic* t = g.asText()) shareGlyphs(*t, t->shareOf_);
        g.rebuildMesh();
    };
    for (Graphic* g : builtEveryFrame_) rebuild(*g);
    for (const std::uint32_t i : meshChecks_) {
        Graphic* g = (*list)[i].graphic;
        if (!g) continue;
        const RectTransform* rt = g->rectTransform();
        if (rt && rt->rect() != g->meshRect()) rebuild(*g);
    }
    meshChecks_.clear();
    // Swapped with a kept list, so both keep their room.
    std::vector<Ref<Graphic>>& dirty = dirtyTaken_;
    dirty.clear();
    dirty.swap(dirtyGraphics_);
    for (const Ref<Graphic>& ref : dirty) {
        Graphic* g = ref.get();
        if (g && g->listedIn_ == meshPass_ && g->isDirty()) rebuild(*g);
    }
    dirty.clear();
}

bool UiSystem::listInPass(Graphic& g, Canvas* canvas, bool mustFit) {
    g.listedIn_ = meshPass_;
    bool shareChanged = false;
    if (TextGraphic* t = g.asText()) {
        t->shareOf_ = nullptr;  // counted afresh
        t->counted_ = 0;
        if (mustFit && tallyOf(canvas) + t->unitsWanted() >= glyphBudget_) return false;
        shareChanged = shareGlyphs(*t, canvas);
    }
    // A clean graphic keeps its mesh when nothing it is built from changed; a mesh effect with
    // settings that do not mark it has the graphic built every frame.
    if (!g.keepsCleanMesh() || !effectsKeepMesh(g.node())) {
        builtEveryFrame_.push_back(&g);
    } else if (!g.isDirty() && !shareChanged) {
        const RectTransform* rt = g.rectTransform();
        if (rt && rt->rect() == g.meshRect()) return true;
    }
    g.rebuildMesh();
    return true;
}

// The splices since the last mesh pass, in turn: false when a full look is needed.
bool UiSystem::takeSplices() {
    // What left gives its glyph share back and what came takes one, in turn, unless a canvas's
    // tally is or would be full: which texts are cut then follows the list's order, which only a
    // full look gives.
    for (const SpliceChange& change : spliced_) {
        Graphic* g = change.graphic;
        if (change.added) {
            if (!listInPass(*g, change.canvas, true)) return false;
            continue;
        }
        g->listedIn_ = 0;
        if (!builtEveryFrame_.empty())
            builtEveryFrame_.erase(std::remove(builtEveryFrame_.begin(), builtEveryFrame_.end(), g),
                                   builtEveryFrame_.end());
        TextGraphic* t = g->asText();
        if (!t || !t->shareOf_) continue;
        std::size_t& used = tallyOf(t->shareOf_);
        if (used >= glyphBudget_) return false;
        used -= std::min(used, t->counted_);
        t->shareOf_ = nullptr;
        t->counted_ = 0;
    }
    spliced_.clear();
    return true;
}

std::size_t& UiSystem::tallyOf(const Canvas* canvas) {
    // Texts of one canvas mostly come together in the list: the last tally saves a lookup.
    if (!lastTally_ || lastTallyOf_ != canvas) {
        lastTally_ = &glyphsUsed_[canvas];
        lastTallyOf_ = canvas;
    }
    return *lastTally_;
}

bool UiSystem::shareGlyphs(TextGraphic& text, Canvas* canvas) {
    std::size_t& used = tallyOf(canvas);
    if (text.shareOf_ == canvas) used -= std::min(used, text.counted_);  // its old part comes back
    const std::size_t wanted = text.unitsWanted();
    const std::size_t granted = std::min(wanted, glyphBudget_ - std::min(used, glyphBudget_));
    used += granted;
    text.counted_ = granted;
    text.shareOf_ = canvas;
    // A text within the budget is not cut at all, so a longer string shows whole until counted.
    const bool changed = text.setCanvasShare(granted < wanted ? granted : SIZE_MAX);
    if (granted == wanted || !canvas) return changed;
    if (glyphWarned_.size() >= 4096) glyphWarned_.clear();  // the worst: some said again
    auto [it, made] = glyphWarned_.try_emplace(canvas, *canvas);
    if (!made && it->second.get() == canvas) return changed;
    it->second = Ref<Canvas>(*canvas);
    platform_.log().warning("canvas '" + canvas->node().path() + "': its texts hold more than " +
                            std::to_string(glyphBudget_) + " UTF-16 units together; those past that are cut");
    return changed;
}

void UiSystem::noteDirtyGraphic(Graphic& graphic) {
    dirtyGraphics_.emplace_back(graphic);
}

bool UiSystem::materialsChanged() const {
    for (std::size_t i = 0; i < materialReadsUsed_; ++i) {
        const MaterialRead& read = materialReads_[i];
        const Material* m = read.renderer->sharedMaterial().get();
        if (m != read.material) return true;
        if (!m) continue;
        if (m->shader != read.shader) return true;
        if (isClipShader(m->shader) && m->vector("_Area") != read.area) return true;
    }
    return false;
}

void UiSystem::readMaterial(const Renderer& renderer) {
    // The reads are rewritten in place, so their shader names keep their storage.
    if (materialReadsUsed_ == materialReads_.size()) materialReads_.emplace_back();
    MaterialRead& read = materialReads_[materialReadsUsed_++];
    read.renderer = &renderer;
    read.material = nullptr;
    read.shader.clear();
    read.area.reset();
    if (const Material* m = renderer.sharedMaterial().get()) {
        read.material = m;
        read.shader = m->shader;
        if (isClipShader(m->shader)) read.area = m->vector("_Area");
    }
}

std::shared_ptr<const std::vector<DrawEntry>> UiSystem::drawList() {
    SceneManager& scenes = platform_.scenes();
    scenes.layoutEpoch();  // a new screen size counts as a change
    const bool sameRevision = drawListRevision_ == scenes.revision();
    if (drawList_ && (sameRevision || scenes.changesQueuedSince(drawListRevision_)) && !materialsChanged()) {
        if (sameRevision && !scenes.hasPlacementChanges()) return drawList_;
        scenes.takePlacementChanges(moved_);
        scenes.takeStructureChanges(changed_);
        // Written in place unless a caller still reads it.
        if (drawList_.use_count() > 1) drawList_ = std::make_shared<std::vector<DrawEntry>>(*drawList_);
        bool kept = true;
        if (!changed_.empty()) {
            kept = keptList_.splice(changed_, *drawList_, meshChecks_, removedNow_, addedNow_);
            // The walk's own placements are no change; those before it are still to refresh.
            scenes.takePlacementChanges(ownPlacements_);
            if (kept) {
                ++drawListSplices_;
                for (const DrawEntry& e : removedNow_)
                    if (e.graphic) spliced_.push_back({e.graphic, e.canvas, false});
                for (const DrawEntry& e : addedNow_) {
                    if (e.graphic) spliced_.push_back({e.graphic, e.canvas, true});
                    if (e.renderer) readMaterial(*e.renderer);
                }
                // Many more reads than renderers, or more changed than listed: build afresh.
                kept = materialReadsUsed_ <= 2 * drawList_->size() + 64 &&
                       spliced_.size() <= 2 * drawList_->size() + 64;
            }
        }
        if (kept && !moved_.empty()) {
            kept = keptList_.refresh(moved_, *drawList_, meshChecks_);
            scenes.takePlacementChanges(moved_);  // the refresh's own placements are no change
            if (kept) ++drawListRefreshes_;
        }
        if (kept) {
            // More checks than entries: one full look is cheaper.
            if (meshChecks_.size() > drawList_->size()) meshPassFull_ = true;
            if (meshPassFull_) meshChecks_.clear();
            drawListRevision_ = scenes.revision();
            return drawList_;
        }
    }
    // Built into the last list's storage unless a caller still reads it.
    if (drawList_ && drawList_.use_count() == 1) {
        recycleDrawList(std::move(*drawList_));
        *drawList_ = keptList_.build();
    } else {
        drawList_ = std::make_shared<std::vector<DrawEntry>>(keptList_.build());
    }
    ++drawListBuilds_;
    meshChecks_.clear();
    spliced_.clear();
    // The reads past this build's renderers stay, unused, for the next build.
    materialReadsUsed_ = 0;
    for (const DrawEntry& e : *drawList_)
        if (e.renderer) readMaterial(*e.renderer);
    drawListRevision_ = scenes.revision();  // after the build: its own placements are no change
    scenes.takePlacementChanges(moved_);
    scenes.takeStructureChanges(changed_);
    return drawList_;
}

}  // namespace m3::plat
