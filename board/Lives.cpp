// The board's lives.
#include "board/Lives.h"

#include <stdexcept>

void Lives::Awake() {
    instance = this;
}

void Lives::OnDestroy() {
    if (instance.Get() == this)
        instance = nullptr;
}

int Lives::GetCurrentLives() {
    if (Instance() == nullptr)
        throw std::logic_error("Lives::GetCurrentLives without a board");
    return Instance()->lives;
}
