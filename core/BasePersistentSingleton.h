// The base of the services that exist exactly once for the whole run and survive every scene change,
// whichever scene the app starts in: Instance finds or makes the single object on demand, a later copy
// destroys itself, and once the app is quitting Instance answers nothing (and makes nothing).
// Each T has its own statics. Subclasses override Awake (the wake step) and call the base's first, then
// go on only when IsLiveInstance().
#pragma once

#include <cstddef>
#include <string>
#include <typeinfo>

#include "core/RunState.h"
#include "engine/Application.h"
#include "engine/Component.h"
#include "engine/Handle.h"
#include "engine/Object.h"
#include "engine/SceneManager.h"
#include "platform/TypeNames.h"

namespace persistent_singleton_detail {

// The class name without its namespaces ("InternetChecker"), for the name of a made object.
template <class T>
std::string TypeName() {
    const std::string full = platform::TypeNames::Demangled(typeid(T));
    std::size_t start = 0;
    int depth = 0;
    for (std::size_t i = 0; i < full.size(); ++i) {
        if (full[i] == '<')
            ++depth;
        else if (full[i] == '>')
            --depth;
        else if (depth == 0 && full.compare(i, 2, "::") == 0)
            start = i + 2;
    }
    return full.substr(start);
}

}  // namespace persistent_singleton_detail

template <class T>
class BasePersistentSingleton : public engine::Component {
  public:
    // Null once the app is quitting; else the live object; else the first T in the loaded scenes; else a
    // new object "<T> (Auto-Created)" carrying a T. What is found or made is kept across scene loads.
    static T* Instance() {
        (void)runStateRegistered;
        if (IsQuitting())
            return nullptr;
        if (T* live = instance.Get())
            return live;
        T* found = engine::FindObjectOfType<T>();
        if (found == nullptr) {
            engine::Object* object =
                engine::Object::Create(persistent_singleton_detail::TypeName<T>() + " (Auto-Created)");
            found = object->AddComponent<T>();
        }
        engine::DontDestroyOnLoad(found->GetObject());
        instance = found;
        return found;
    }

    static bool IsQuitting() { return quitting || engine::Application::IsQuitting(); }
    // Tests that run several app starts in one process: forget the quit and the live object.
    static void ResetForTest() {
        quitting = false;
        instance.Reset();
    }

  protected:
    // The wake step: the first copy becomes the live one and is kept; a later copy destroys its object.
    void Awake() override {
        (void)runStateRegistered;
        T* live = instance.Get();
        if (live != nullptr && live != Self()) {
            engine::Destroy(GetObject());
            return;
        }
        instance = Self();
        engine::DontDestroyOnLoad(GetObject());
    }

    // The quit step: from now on Instance answers nothing.
    void OnApplicationQuit() override { quitting = true; }

    bool IsLiveInstance() const { return instance.Get() == Self(); }

  private:
    T* Self() { return static_cast<T*>(this); }
    const T* Self() const { return static_cast<const T*>(this); }

    static inline engine::Handle<T> instance;
    static inline bool quitting = false;
    static inline const bool runStateRegistered = RunState::Register(&BasePersistentSingleton::ResetForTest);
};
