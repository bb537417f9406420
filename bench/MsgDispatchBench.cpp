#include "engine/core/MsgDispatch.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace m3 {
namespace {

// Counts what it gets, so the call cannot be optimised away.
class CountingReceiver : public MsgDispatchDelegate {
public:
    void receiveMsg(MsgDispatchType msgType, const MsgBase& msgData) override {
        count += static_cast<std::int64_t>(msgType) + (msgData.commonData.has_value() ? 1 : 0);
    }
    std::int64_t count = 0;
};

// One post of a typical kind to state.range(0) receivers; state.range(1) != 0 sets the
// fast-forward limit list (the kind passes it, so the filter is searched and then delivered).
void BM_PostMsg(benchmark::State& state) {
    std::vector<CountingReceiver> receivers(static_cast<std::size_t>(state.range(0)));
    MsgDispatch bus;
    for (CountingReceiver& receiver : receivers) {
        bus.registMsgReceive(receiver);
    }
    if (state.range(1) != 0) {
        bus.setMsgDispatchLimit({MsgDispatchType::Msg_PiecesMatch, MsgDispatchType::Msg_GameOver});
    }
    const MsgBase msg(MsgDispatchType::Msg_GameOver);
    for (auto _ : state) {
        bus.postMsg(msg.MsgType, msg);
    }
    std::int64_t total = 0;
    for (const CountingReceiver& receiver : receivers) {
        total += receiver.count;
    }
    benchmark::DoNotOptimize(total);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PostMsg)->ArgNames({"receivers", "limit"})->ArgsProduct({{1, 4, 16}, {0, 1}});

// A kind the limit list holds back: the cost of filtering alone.
void BM_PostMsgHeldBack(benchmark::State& state) {
    std::vector<CountingReceiver> receivers(16);
    MsgDispatch bus;
    for (CountingReceiver& receiver : receivers) {
        bus.registMsgReceive(receiver);
    }
    bus.setMsgDispatchLimit({MsgDispatchType::Msg_PiecesMatch, MsgDispatchType::Msg_GameOver});
    const MsgBase msg(MsgDispatchType::Msg_GameStateChange);
    for (auto _ : state) {
        bus.postMsg(msg.MsgType, msg);
    }
    benchmark::DoNotOptimize(receivers.front().count);
}
BENCHMARK(BM_PostMsgHeldBack);

// A kind that passes, posted to a bus nobody listens to.
void BM_PostMsgNoReceiver(benchmark::State& state) {
    MsgDispatch bus;
    const MsgBase msg(MsgDispatchType::Msg_GameStateChange);
    for (auto _ : state) {
        bus.postMsg(msg.MsgType, msg);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PostMsgNoReceiver);

}  // namespace
}  // namespace m3
