#include "core/app/HttpClient.h"

#include "core/app/GameManager.h"

namespace m3 {

void HttpClient::Add2RequestList() {
    if (GameManager* manager = GameManager::instance()) manager->AddRequestHandler(*this);
}

void HttpClient::awake() {
    SetEnableHandleMsg(true);
    Add2RequestList();
}

}  // namespace m3
