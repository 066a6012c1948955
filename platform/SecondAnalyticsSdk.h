// The simulated second analytics SDK: only ever activated, once, with an API key and two options. Keeps
// the activations for tests and appends them as JSON lines to "second_analytics.jsonl" in the data folder;
// the key itself is never written out, only whether it had the GUID form.
#pragma once

#include <string>
#include <vector>

namespace platform {

class SecondAnalyticsSdk {
  public:
    struct Config {
        std::string apiKey;
        bool handleFirstActivationAsUpdate = false;
        bool logs = false;
    };
    struct Activation {
        Config config;
        bool accepted = false;  // False when the key is not of the GUID form (8-4-4-4-12 hexadecimal digits).
    };

    static void Activate(const Config& config);

    static bool IsGuidForm(const std::string& key);
    static std::vector<Activation> Activations();
    static std::string FileName() { return "second_analytics.jsonl"; }
    static void ResetForTest();
};

}  // namespace platform
