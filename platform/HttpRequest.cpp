// The transfer handle: reads the shared state and forwards a cancel to the client that runs it.
#include "platform/HttpRequest.h"

#include "platform/HttpClient.h"

namespace platform {

bool HttpRequest::IsDone() const {
    return state_ != nullptr && state_->done;
}

bool HttpRequest::IsCancelled() const {
    return state_ != nullptr && state_->cancelled;
}

const HttpResponse& HttpRequest::Response() const {
    static const HttpResponse empty;
    return state_ != nullptr ? state_->response : empty;
}

void HttpRequest::Cancel() {
    if (state_ == nullptr || state_->cancelled || state_->client == nullptr)
        return;
    state_->client->Cancel(state_->id);
}

}  // namespace platform
