/*
 * Fills the table that lets a template create animation and sound components and set them from
 * JSON. Each block registers a component type with its adder, then maps property names to setters
 * that convert the JSON value, check it and store it on the component. Named data goes through the
 * template loader, and links to other components go in the separate references table. A setter
 * that cannot do its work answers an Error instead of leaving the value silently unset.
 */
#include "platform/anim/AnimTemplateTypes.h"

#include "platform/anim/Animation.h"
#include "platform/anim/Animator.h"
#include "platform/anim/BoneFollower.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/audio/AudioSource.h"
#include "platform/ui/SkeletonGraphic.h"
#include "platform/ui/TemplateLoader.h"
#include "platform/ui/TemplateProps.h"
#include "platform/ui/UiSystem.h"

#include <string>

namespace m3::plat {

namespace {

using json = nlohmann::json;
using tp::adder;
using tp::pick;
using tp::prop;

// The position of a name is cast to TimeBase, so the order must match that enum: "Unscaled" gives
// 1. Reordering one without the other would quietly choose the wrong clock.
constexpr std::string_view kTimeBases[] = {"Scaled", "Unscaled", "Realtime"};

// A named piece of data, found through the loader, handed to apply (which may refuse it).
template <class T, class D, class Find, class Apply>
PropertySetter data(Find find, Apply apply) {
    // The setter is kept in the table long after data returns, so find and apply are captured by
    // value. Three things can fail in turn: the JSON is not a text, the loader does not find the
    // name, or apply refuses the data. The first failure is returned and the later steps do not
    // run.
    return [find, apply](Component& c, const json& j, TemplateContext& ctx) -> Result<> {
        Result<std::string> name = tj::text(j);
        if (!name) return makeError(name.error());
        Result<std::shared_ptr<const D>> found = find(ctx.ui.templates(), name.value());
        if (!found) return makeError(found.error());
        // The cast is unchecked, so a setter built for T may only be put in the table of a
        // component type that is a T.
        return apply(static_cast<T&>(c), found.value());
    };
}

// skeletonData first, so a skin or an animation is checked against it.
template <class T>
void addSkeletonProps(ComponentType& t) {
    // Listed in first because the skin and animationName setters look at the skeleton already on
    // the component. Without this, a template naming a skin would depend on the order in which its
    // properties are applied.
    t.first = {"skeletonData"};
    t.properties["skeletonData"] =
        data<T, SkeletonData>([](TemplateLoader& l, const std::string& n) { return l.skeletonData(n); },
                              [](T& s, std::shared_ptr<const SkeletonData> d) -> Result<> {
                                  s.setSkeletonData(std::move(d));
                                  return {};
                              });
    t.properties["timeScale"] = prop<T>(&tj::number, [](T& s, float v) { s.timeScale = v; });
    t.properties["loop"] = prop<T>(&tj::boolean, [](T& s, bool b) { s.loop = b; });
    t.properties["skin"] = [](Component& c, const json& j, TemplateContext&) -> Result<> {
        Result<std::string> name = tj::text(j);
        if (!name) return makeError(name.error());
        T& s = static_cast<T&>(c);
        // Checked before use, since the lines below read the skeleton to look up the name and to
        // word the error.
        if (!s.skeletonData()) return makeError("a skin needs \"skeletonData\"");
        if (!s.skeletonData()->hasSkin(name.value()))
            return makeError("no skin '" + name.value() + "' in skeleton '" + s.skeletonData()->name() + "'");
        // Only the name is stored here. It is known to exist in this skeleton, so replacing the
        // skeleton later would need a new check.
        s.skinName = name.value();
        return {};
    };
    t.properties["animationName"] = [](Component& c, const json& j, TemplateContext&) -> Result<> {
        Result<std::string> name = tj::text(j);
        if (!name) return makeError(name.error());
        T& s = static_cast<T&>(c);
        if (!s.skeletonData()) return makeError("an animation needs \"skeletonData\"");
        // The same rule as for skins: a name the skeleton lacks is refused with both names in the
        // message, and animationName keeps its former value.
        if (!s.skeletonData()->findAnimation(name.value()))
            return makeError("no animation '" + name.value() + "' in skeleton '" + s.skeletonData()->name() +
                             "'");
        s.animationName = name.value();
        return {};
    };
}

// The follower's bone must be one of the skeleton's.
template <class T, class S>
PropertySetter skeletonRef() {
    // T is the follower and S the kind of skeleton component it follows. The link is made only
    // after the bone check passes, so a refused reference leaves the follower's field as it was.
    return tp::refTo<T, S>([](T& f, S* s) -> Result<> {
        // An empty bone name, or a skeleton component without data, skips the check and is still
        // linked. The name is read from the follower as it stands now, so a boneName set after
        // this point is not checked.
        if (!f.boneName.empty() && s->skeletonData() && !s->skeletonData()->findBone(f.boneName))
            return makeError("no bone '" + f.boneName + "' in skeleton '" + s->skeletonData()->name() + "'");
        // The choice is made at compile time because each follower type is used with just one of
        // the two fields; an ordinary if would have to compile both assignments for every T.
        if constexpr (std::is_same_v<S, SkeletonAnimation>) {
            f.skeletonAnimation = Ref<SkeletonAnimation>(*s);
        } else {
            f.skeletonGraphic = Ref<SkeletonGraphic>(*s);
        }
        return {};
    });
}

void addFollowerProps(ComponentType& t) {
    using F = BoneFollowerBase;
    // Set through BoneFollowerBase, so both follower types share these setters. The bone name is
    // stored unchecked here, since the skeleton it belongs to is known only to the reference
    // setter.
    t.properties["boneName"] = prop<F>(&tj::text, [](F& f, const std::string& v) { f.boneName = v; });
    t.properties["followXYPosition"] = prop<F>(&tj::boolean, [](F& f, bool b) { f.followXYPosition = b; });
    t.properties["followRotation"] = prop<F>(&tj::boolean, [](F& f, bool b) { f.followRotation = b; });
    t.properties["followZPosition"] = prop<F>(&tj::boolean, [](F& f, bool b) { f.followZPosition = b; });
    t.properties["followLocalScale"] = prop<F>(&tj::boolean, [](F& f, bool b) { f.followLocalScale = b; });
    t.properties["followSkeletonFlip"] =
        prop<F>(&tj::boolean, [](F& f, bool b) { f.followSkeletonFlip = b; });
}

// For durations and delays. A value that is not a number keeps the error from tj::number, 0 is
// accepted, and -0.5 is refused with "-0.5 is below 0".
Result<float> nonNegative(const json& j) {
    Result<float> v = tj::number(j);
    if (v && v.value() < 0.0f) return makeError(j.dump() + " is below 0");
    return v;
}

}  // namespace

void addAnimationTemplateTypes(ComponentTypes& types) {
    {
        ComponentType& t = types.add("Animator", adder<Animator>());
        t.properties["controller"] = data<Animator, AnimatorController>(
            [](TemplateLoader& l, const std::string& n) { return l.controller(n); },
            [](Animator& a, std::shared_ptr<const AnimatorController> c) -> Result<> {
                a.setController(std::move(c));
                return {};
            });
        t.properties["speed"] = prop<Animator>(&tj::number, [](Animator& a, float v) { a.setSpeed(v); });
        // pick limits the text to the names in kTimeBases and passes on an int, which is turned
        // into the enum here.
        t.properties["updateMode"] =
            pick<Animator>(kTimeBases, [](Animator& a, int v) { a.setUpdateMode(static_cast<TimeBase>(v)); });
    }
    {
        // Legacy clips inline: "clips" holds the clip set's array as Animation::loadClips reads it.
        ComponentType& t = types.add("Animation", adder<Animation>());
        // loadClips takes the text of a whole clip set, so the bare array is wrapped and written
        // out again: [a, b] becomes {"clips":[a,b]}. Its result is returned as is, so a bad clip
        // is reported as an error of this property.
        t.properties["clips"] = [](Component& c, const json& j, TemplateContext&) -> Result<> {
            return static_cast<Animation&>(c).loadClips(json{{"clips", j}}.dump());
        };
        t.properties["playAutomatically"] =
            prop<Animation>(&tj::boolean, [](Animation& a, bool b) { a.playAutomatically = b; });
    }
    addSkeletonProps<SkeletonAnimation>(types.add("SkeletonAnimation", adder<SkeletonAnimation>()));
    {
        ComponentType& t = types.add("SkeletonGraphic", adder<SkeletonGraphic>());
        // Adds the same skeleton properties as SkeletonAnimation, including the entry in first;
        // the two properties below belong to its Graphic base and are set through that type.
        addSkeletonProps<SkeletonGraphic>(t);
        t.properties["color"] = prop<Graphic>(&tj::color, [](Graphic& g, Color c) { g.setColor(c); });
        t.properties["raycastTarget"] =
            prop<Graphic>(&tj::boolean, [](Graphic& g, bool b) { g.setRaycastTarget(b); });
    }
    {
        ComponentType& t = types.add("BoneFollower", adder<BoneFollower>());
        addFollowerProps(t);
        // A reference rather than a property, because the value is another component and not plain
        // data. The follower for UI skeletons below differs only in the field and the component
        // type it accepts.
        t.references["skeletonAnimation"] = skeletonRef<BoneFollower, SkeletonAnimation>();
    }
    {
        ComponentType& t = types.add("BoneFollowerGraphic", adder<BoneFollowerGraphic>());
        addFollowerProps(t);
        t.references["skeletonGraphic"] = skeletonRef<BoneFollowerGraphic, SkeletonGraphic>();
    }
    {
        using P = ParticleSystem;
        ComponentType& t = types.add("ParticleSystem", adder<P>());
        // The three time values of a particle system go through nonNegative, so a template with a
        // negative duration, delay or lifetime gets an error instead of being applied.
        t.properties["duration"] = prop<P>(&nonNegative, [](P& p, float v) { p.duration = v; });
        t.properties["loop"] = prop<P>(&tj::boolean, [](P& p, bool b) { p.loop = b; });
        t.properties["startDelay"] = prop<P>(&nonNegative, [](P& p, float v) { p.startDelay = v; });
        t.properties["startLifetime"] = prop<P>(&nonNegative, [](P& p, float v) { p.startLifetime = v; });
        t.properties["emissionEnabled"] = prop<P>(&tj::boolean, [](P& p, bool b) { p.emissionEnabled = b; });
        t.properties["playOnAwake"] = prop<P>(&tj::boolean, [](P& p, bool b) { p.playOnAwake = b; });
    }
    {
        ComponentType& t = types.add("AudioSource", adder<AudioSource>());
        // The clip is shared and read-only: the source receives a shared pointer to const data, so
        // the loader and other sources can hold the same clip.
        t.properties["clip"] = data<AudioSource, AudioClip>(
            [](TemplateLoader& l, const std::string& n) { return l.audioClip(n); },
            [](AudioSource& a, std::shared_ptr<const AudioClip> c) -> Result<> {
                a.setClip(std::move(c));
                return {};
            });
        t.properties["loop"] = prop<AudioSource>(&tj::boolean, [](AudioSource& a, bool b) { a.setLoop(b); });
        t.properties["volume"] =
            prop<AudioSource>(&tj::number, [](AudioSource& a, float v) { a.setVolume(v); });
        t.properties["pitch"] =
            prop<AudioSource>(&tj::number, [](AudioSource& a, float v) { a.setPitch(v); });
    }
}

}  // namespace m3::plat
