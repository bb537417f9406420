/*
 * Checks how classes are registered, found by name, base or marker, and created as components on a
 * node. The fixture registers the same small class family for each test, so the expected lists
 * follow from the order of the add calls in its constructor. The tests then look up a TypeInfo,
 * ask for subclasses or marked classes, and pass the chosen one to create. Refused requests are
 * checked through both the return value and the platform log.
 */
#include "platform/registry/TypeRegistry.h"

#include "platform/HeadlessRunner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace m3::plat {
namespace type_registry_test {

// A framework handler base and the game's replacements, as the application object creates them.
class WindowHandler : public Component {
public:
    virtual std::string who() const { return "framework"; }
};
// The pure virtual method makes this class abstract; nothing in its registration says so, yet
// isAbstract() must report it.
class AbstractWindowHandler : public WindowHandler {
public:
    virtual void mustOverride() = 0;
};
class MyWindowHandler : public WindowHandler {
public:
    std::string who() const override { return "game"; }
    // Set by awake(), which lets a test tell whether create already ran it.
    bool awoke = false;

protected:
    void awake() override { awoke = true; }
};
class MyLateWindowHandler : public MyWindowHandler {};
class AudioHandler : public Component {};
// Can be registered and marked like the others, but create must refuse it.
class NotAComponent {};

std::vector<std::string> names(const std::vector<const TypeInfo*>& types) {
    std::vector<std::string> out;
    for (const TypeInfo* t : types) out.push_back(t->fullName());
    return out;
}

class TypeRegistryTest : public ::testing::Test {
protected:
    // The order of these calls is part of the expected results. The second template argument names
    // the direct base: MyLateWindowHandler gives MyWindowHandler, so finding it under
    // WindowHandler takes two steps up.
    TypeRegistryTest() : types(runner.platform().types()) {
        types.add<WindowHandler>("Framework.WindowHandler");
        types.add<AudioHandler>("Framework.AudioHandler");
        types.add<AbstractWindowHandler, WindowHandler>("Game.AbstractWindowHandler");
        types.add<MyWindowHandler, WindowHandler>("Game.MyWindowHandler", {{"AutoCreateOnGameStart", 2}});
        types.add<MyLateWindowHandler, MyWindowHandler>("Game.MyLateWindowHandler",
                                                        {{"AutoCreateOnGameStart", 1}});
        types.add<NotAComponent>("Game.NotAComponent", {{"AutoCreateOnGameStart", 0}});
        types.add<std::vector<int>>("Game.List`1", {}, TypeFlags{true});
    }

    // Must stay declared before types: members are initialized in declaration order, and the
    // reference is taken from this runner's platform.
    HeadlessRunner runner;
    TypeRegistry& types;
};

TEST_F(TypeRegistryTest, SubclassesComeInRegistrationOrderWithoutAbstractOnes) {
    const TypeInfo* base = types.byName("Framework.WindowHandler");
    ASSERT_NE(base, nullptr);
    // The base itself is not in the result, and the abstract class is left out unless the second
    // argument is true.
    EXPECT_EQ(names(types.subclassesOf(*base)),
              (std::vector<std::string>{"Game.MyWindowHandler", "Game.MyLateWindowHandler"}));
    EXPECT_EQ(names(types.subclassesOf(*base, true)),
              (std::vector<std::string>{"Game.AbstractWindowHandler", "Game.MyWindowHandler",
                                        "Game.MyLateWindowHandler"}));
    EXPECT_TRUE(types.subclassesOf(*types.find<AudioHandler>()).empty());
    EXPECT_TRUE(types.find<AbstractWindowHandler>()->isAbstract());
    EXPECT_TRUE(types.byName("Game.List`1")->isGeneric());
}

TEST_F(TypeRegistryTest, FirstSubclassReplacesTheFrameworkBase) {
    struct Case {
        const char* base;
        const char* expectedClass;
    };
    const Case cases[] = {
        {"Framework.WindowHandler", "Game.MyWindowHandler"},
        {"Framework.AudioHandler", "Framework.AudioHandler"},  // no subclass: the base itself
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.base);
        const TypeInfo& base = *types.byName(c.base);
        const std::vector<const TypeInfo*> subclasses = types.subclassesOf(base);
        // AbstractWindowHandler was registered first, but it is filtered out, so front() is
        // MyWindowHandler, a class that can be created.
        const TypeInfo& chosen = subclasses.empty() ? base : *subclasses.front();
        EXPECT_EQ(chosen.fullName(), c.expectedClass);
        Node& node = runner.platform().scenes().activeScene().createRoot("GameManager");
        Component* made = types.create(chosen, node);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(node.getComponent<Component>(), made);
    }
    // Both cases added a root to the same scene; root 0 is the one from the first case.
    MyWindowHandler* handler =
        runner.platform().scenes().activeScene().root(0).getComponent<MyWindowHandler>();
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->awoke);  // created on an active object: awake ran inside create
    // A lookup by the framework base finds the game's subclass, and the virtual call reaches its
    // override.
    EXPECT_EQ(runner.platform().scenes().activeScene().root(0).getComponent<WindowHandler>()->who(), "game");
}

TEST_F(TypeRegistryTest, MarkedClassesComeInRegistrationOrderAndSortStablyByPriority) {
    // The list ignores priority: it comes as 2, 1, 0. MyLateWindowHandler shows its own 1, not the
    // 2 of its base.
    std::vector<const TypeInfo*> marked = types.withMarker("AutoCreateOnGameStart");
    EXPECT_EQ(names(marked), (std::vector<std::string>{"Game.MyWindowHandler", "Game.MyLateWindowHandler",
                                                       "Game.NotAComponent"}));
    std::stable_sort(marked.begin(), marked.end(), [](const TypeInfo* a, const TypeInfo* b) {
        // marker() is dereferenced unchecked, which holds because each entry came from withMarker
        // with the same name.
        return a->marker("AutoCreateOnGameStart")->priority < b->marker("AutoCreateOnGameStart")->priority;
    });
    EXPECT_EQ(names(marked), (std::vector<std::string>{"Game.NotAComponent", "Game.MyLateWindowHandler",
                                                       "Game.MyWindowHandler"}));
    EXPECT_TRUE(types.withMarker("AutoCreateSingletonWindow").empty());
}

TEST_F(TypeRegistryTest, CreatingWhatIsNotAConcreteComponentLogsAndAddsNothing) {
    Node& node = runner.platform().scenes().activeScene().createRoot("Holder");
    for (const char* name : {"Game.NotAComponent", "Game.AbstractWindowHandler"}) {
        SCOPED_TRACE(name);
        // byName must find the class here; the null comes from create, which leaves the node
        // without a component.
        EXPECT_EQ(types.create(*types.byName(name), node), nullptr);
    }
    EXPECT_EQ(node.componentCount(), 0u);
    EXPECT_TRUE(runner.platform().log().contains("'Game.NotAComponent' is not a component class"));
    EXPECT_TRUE(runner.platform().log().contains("'Game.AbstractWindowHandler' is abstract"));
}

TEST_F(TypeRegistryTest, SecondRegistrationIsLoggedAndTheFirstStays) {
    const TypeInfo& again = types.add<AudioHandler>("Game.OtherName");
    EXPECT_EQ(again.fullName(), "Framework.AudioHandler");
    // The clash is now on the name, not the class. The returned entry describes AudioHandler
    // although NotAComponent was passed, so a caller cannot assume it got its own type back.
    const TypeInfo& sameName = types.add<NotAComponent>("Framework.AudioHandler");
    EXPECT_EQ(&sameName, types.find<AudioHandler>());
    EXPECT_EQ(types.byName("Game.OtherName"), nullptr);
    EXPECT_EQ(runner.platform().log().count(LogLevel::Error), 2u);
    // Seven is the number of add calls in the fixture; the two refused ones added no entry.
    EXPECT_EQ(types.all().size(), 7u);
}

}  // namespace type_registry_test
}  // namespace m3::plat
