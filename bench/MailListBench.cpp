// The mail list filled from scratch: every row bound to its mail (server mails of each kind, sorted
// first), at 200 and 1,000 mails; the page's rows are made once and rebound on each fill.

#include "pages/profile/Page_Email.h"
#include "pages/profile/tests/ProfileFixture.h"

#include "core/log/LogUtil.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace m3 {
namespace {

class MailStage : public testkit::ProfileFixture {
public:
    explicit MailStage(int count) {
        MailSources::Set(&sources);
        std::vector<EmailInfo> mails;
        for (int i = 0; i < count; ++i) {
            EmailInfo m;
            m.id = "m" + std::to_string(i);
            m.type = 1 + i % 5;
            m.title = "A mail for you " + std::to_string(i);
            m.content = "Thank you for playing";
            m.awards = i % 2 ? "Gold=10" : "";
            m.from_name = "Kiri";
            mails.push_back(m);
        }
        sources.mails = mails;
        page = open<Page_Email>("Page_Email");
        LogUtil::SetLogLevelQuiet(E_LogLevel::Error);
    }
    ~MailStage() override { MailSources::Set(nullptr); }
    void TestBody() override {}
    testkit::FakeMailSources sources;
    Page_Email* page = nullptr;
};

void BM_MailListBuild(benchmark::State& state) {
    MailStage stage(static_cast<int>(state.range(0)));
    if (!stage.page) {
        state.SkipWithError("the mail page did not open");
        return;
    }
    for (auto _ : state) {
        stage.page->LoadEmailList();
        benchmark::DoNotOptimize(stage.page->Emails().size());
    }
}
BENCHMARK(BM_MailListBuild)->Arg(200)->Arg(1000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace m3
