// The start's loads through the resource manager: each list's loads run together, so a list of
// many takes about the frames of one; every name is counted once; a template that does not load
// maps to null beside those that do.

#include "shell/ShellStartUpResources.h"

#include "shell/tests/ShellFixture.h"

#include "resources/ResourceManager.h"
#include "resources/tests/ResourceFixture.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace m3 {
namespace shell_start_up_resources_test {

constexpr int kMany = 9;

class ShellStartUpResourcesTest : public test::ResourceFixture {
protected:
    ShellStartUpResourcesTest() {
        registerCoreTypes(platform().types());
        registerResourcesTypes(platform().types());
        // Bundles "one" and "many0".."many8", each with a template and a text; "lone" holds
        // the single assets and templates, "set" the many ones.
        bundle({"one.ab", {{"one/one.txt", "one"}}});
        for (int i = 0; i < kMany; ++i)
            bundle({"many" + std::to_string(i) + ".ab", {{"many/m" + std::to_string(i) + ".txt", "m"}}});
        std::vector<File> lone = {{"lone/single.txt", "single"},
                                  {"ui/Page_Single.tmpl.json", test::pageTemplate("Page_Single")}};
        std::vector<File> set;
        for (int i = 0; i < kMany; ++i) {
            set.push_back({"set/s" + std::to_string(i) + ".txt", "s"});
            const std::string page = "Page_Set" + std::to_string(i);
            set.push_back({"ui/" + page + ".tmpl.json", test::pageTemplate(page)});
        }
        bundle({"lone.ab", lone});
        bundle({"set.ab", set});
        ship();
        startManager();
    }
    // Frames the task takes to end; -1 when it does not end within 600.
    int framesOf(plat::Task task) {
        plat::TaskHandle handle = ResourceManager::instance()->startTask(std::move(task));
        int n = 0;
        while (handle.isRunning() && n < 600) {
            frames(1);
            ++n;
        }
        return handle.isRunning() ? -1 : n;
    }
    static std::vector<std::string> named(const std::string& prefix, const std::string& suffix) {
        std::vector<std::string> names;
        for (int i = 0; i < kMany; ++i) names.push_back(prefix + std::to_string(i) + suffix);
        return names;
    }

    ShellStartUpResources resources;
};

TEST_F(ShellStartUpResourcesTest, AListLoadsInAboutTheFramesOfOneAndCountsEachNameOnce) {
    const struct {
        const char* what;
        std::vector<std::string> one;
        std::vector<std::string> many;
        bool bundles;
    } cases[] = {
        {"bundles", {"one.ab"}, named("many", ".ab"), true},
        {"assets", {"single"}, named("s", ""), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<std::string> counted;
        const IStartUpResources::Loaded count = [&counted](const std::string& name) {
            counted.push_back(name);
        };
        const int one = framesOf(c.bundles ? resources.LoadPermanentBundles(c.one, count)
                                           : resources.LoadPermanentAssets(c.one, count));
        ASSERT_GE(one, 0);
        EXPECT_EQ(counted, c.one);
        counted.clear();
        const int many = framesOf(c.bundles ? resources.LoadPermanentBundles(c.many, count)
                                            : resources.LoadPermanentAssets(c.many, count));
        ASSERT_GE(many, 0);
        // One after another they took a frame or more each.
        EXPECT_LE(many, one + 1) << "one: " << one << " frames";
        EXPECT_EQ(counted.size(), c.many.size());
    }
}

TEST_F(ShellStartUpResourcesTest, TheTemplatesLoadTogetherAndOneMissingMapsToNull) {
    auto one = std::make_shared<IStartUpResources::Templates>();
    const int single = framesOf(resources.LoadWindowTemplates({"Page_Single"}, one));
    ASSERT_GE(single, 0);
    ASSERT_NE((*one)["Page_Single"], nullptr);

    std::vector<std::string> names = named("Page_Set", "");
    names.insert(names.begin() + 4, "Page_Absent");
    auto into = std::make_shared<IStartUpResources::Templates>();
    const int many = framesOf(resources.LoadWindowTemplates(names, into));
    ASSERT_GE(many, 0);
    EXPECT_LE(many, single + 1);
    ASSERT_EQ(into->size(), names.size());
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        EXPECT_EQ((*into)[name] == nullptr, name == "Page_Absent");
    }
}

}  // namespace shell_start_up_resources_test
}  // namespace m3
