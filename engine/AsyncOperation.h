// A scene load in the background: its progress reaches 0.9 once the scene is ready and stays there until
// activation is allowed; the activation then happens at the end of that frame, and the load is done.
#pragma once

#include <memory>

namespace engine {

class AsyncOperation {
  public:
    explicit AsyncOperation(int buildIndex) : buildIndex_(buildIndex) {}

    float Progress() const { return progress_; }  // 0 when asked, 0.9 when ready, 1 when done.
    bool IsDone() const { return done_; }
    bool AllowSceneActivation() const { return allowActivation_; }
    void SetAllowSceneActivation(bool allow) { allowActivation_ = allow; }
    int BuildIndex() const { return buildIndex_; }

  private:
    friend class SceneManager;
    int buildIndex_;
    float progress_ = 0.0f;
    bool allowActivation_ = true;
    bool done_ = false;
};

}  // namespace engine
