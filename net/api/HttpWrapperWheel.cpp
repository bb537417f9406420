// HttpWrapper: the advert wheel's spin, drawn by the server.

#include "net/api/HttpWrapper.h"

namespace m3 {

void HttpWrapper::RequestWheelSpin(std::function<void(const Proto_GetWheelAwardResp&)> answered) {
    // Without a login no request is sent: the callback runs before this function returns, with a
    // reply marked by kMadeUpReplyStatus.
    if (!IsLogin()) {
        Proto_GetWheelAwardResp none;
        none.status = kMadeUpReplyStatus;
        if (answered) answered(none);
        return;
    }
    HttpRequest<Proto_GetWheelAwardResp>(
        std::make_shared<Proto_GetWheelAwardReq>(),
        [answered = std::move(answered)](std::shared_ptr<Proto_GetWheelAwardResp> resp) {
            // A null reply is dropped, so the callback does not run for it.
            if (answered && resp) answered(*resp);
        });
}

}  // namespace m3
