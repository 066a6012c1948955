// The simulated analytics service: records and appends what it is sent.
#include "platform/AnalyticsService.h"

#include <nlohmann/json.hpp>

#include <mutex>
#include <stdexcept>
#include <type_traits>

#include "platform/AnalyticsApp.h"
#include "platform/Clock.h"
#include "platform/JsonText.h"

namespace platform {
namespace {

// Keeps events, user properties and the collection switch in one mutex-guarded state, and appends
// a JSON line through AnalyticsApp for each accepted call. A call checks its arguments where it
// has rules for them, takes the lock, throws if the fail flag is set, changes the state, and lets
// the lock go before it builds and writes the line. So a rejected call leaves neither state nor
// line, and file work does not hold up the readers, which return copies made under the lock.
struct State {
    mutable std::mutex mutex;
    std::vector<AnalyticsService::Event> events;
    std::map<std::string, std::string> properties;
    bool collectionEnabled = true;  // As the SDK starts.
    bool fail = false;
};

// Built on first use, which C++ makes safe when two threads arrive together.
State& Shared() {
    static State state;
    return state;
}

// An event's line as the JSON library writes it (keys in their sorted order), written directly: a win's
// frame logs several events, and building a JSON tree for each cost more than the rest of the logging.
// Into a buffer of the thread's own, which keeps its room from line to line.
const std::string& EventLine(const std::string& name,
                             const std::vector<AnalyticsService::Parameter>& parameters, bool collecting,
                             std::int64_t utcMs) {
    // The returned reference is good only until this thread's next call, which clears the buffer.
    // Being thread-local, it needs no capture in the lambda below.
    thread_local std::string out;
    out.clear();
    out += "{\"collecting\":";
    JsonText::AppendBool(out, collecting);
    out += ",\"kind\":\"event\",\"name\":";
    JsonText::AppendString(out, name);
    out += ",\"parameters\":[";
    for (std::size_t i = 0; i < parameters.size(); ++i) {
        if (i > 0)
            out += ',';
        out += "{\"name\":";
        JsonText::AppendString(out, parameters[i].name);
        out += ",\"value\":";
        // The last branch takes whatever is neither text nor integer, today only double; a type
        // added to the variant would land there too. A parameter "level" holding the integer 5
        // adds {"name":"level","value":5}.
        std::visit(
            [](const auto& value) {
                using V = std::decay_t<decltype(value)>;
                if constexpr (std::is_same_v<V, std::string>)
                    JsonText::AppendString(out, value);
                else if constexpr (std::is_same_v<V, std::int64_t>)
                    JsonText::AppendInteger(out, value);
                else
                    JsonText::AppendNumber(out, value);
            },
            parameters[i].value);
        out += '}';
    }
    out += "],\"utc_ms\":";
    JsonText::AppendInteger(out, utcMs);
    out += '}';
    return out;
}

}  // namespace

AnalyticsService& AnalyticsService::Instance() {
    static AnalyticsService instance;
    return instance;
}

void AnalyticsService::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
    if (name.empty())
        throw std::invalid_argument("name");
    // Sixteen parameters pass, seventeen throw, before anything is recorded.
    if (parameters.size() > kMaxParameters)
        throw std::invalid_argument("parameters: more than sixteen");
    // Copied under the lock, so the line carries the switch as it stood when the event was
    // recorded, even if another thread flips it before the write.
    bool collecting;
    {
        State& state = Shared();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.fail)
            throw std::runtime_error("The analytics service failed to log the event.");
        state.events.push_back(Event{name, parameters});
        collecting = state.collectionEnabled;
    }
    AnalyticsApp::AppendJsonLine(FileName(),
                                 EventLine(name, parameters, collecting, DeviceClock::NowUtcMs()));
}

void AnalyticsService::SetUserProperty(const std::string& name, const std::string& value) {
    if (name.empty())
        throw std::invalid_argument("name");
    {
        State& state = Shared();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.fail)
            throw std::runtime_error("The analytics service failed to set the property.");
        // The map keeps only the latest value of a name, while the file gets a line for every
        // call.
        state.properties[name] = value;
    }
    nlohmann::json line{
        {"kind", "user_property"}, {"utc_ms", DeviceClock::NowUtcMs()}, {"name", name}, {"value", value}};
    // The -1 keeps the object on one line, as the JSON-lines file needs. With the replace handler,
    // bytes that are not valid UTF-8 become replacement characters; the default handler would
    // throw after the state had already changed.
    AnalyticsApp::AppendJsonLine(FileName(),
                                 line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace));
}

void AnalyticsService::SetAnalyticsCollectionEnabled(bool enabled) {
    {
        State& state = Shared();
        std::lock_guard<std::mutex> lock(state.mutex);
        if (state.fail)
            throw std::runtime_error("The analytics service failed to switch collection.");
        state.collectionEnabled = enabled;
    }
    // Only fixed texts, a number and a flag go in here, so the plain dump cannot meet invalid
    // UTF-8.
    nlohmann::json line{{"kind", "collection"}, {"utc_ms", DeviceClock::NowUtcMs()}, {"enabled", enabled}};
    AnalyticsApp::AppendJsonLine(FileName(), line.dump());
}

std::vector<AnalyticsService::Event> AnalyticsService::Events() const {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.events;
}

std::map<std::string, std::string> AnalyticsService::UserProperties() const {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.properties;
}

bool AnalyticsService::IsCollectionEnabled() const {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    return state.collectionEnabled;
}

void AnalyticsService::SetFailForTest(bool fail) {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.fail = fail;
}

// Resets the memory only; lines already appended stay in the file.
void AnalyticsService::ResetForTest() {
    State& state = Shared();
    std::lock_guard<std::mutex> lock(state.mutex);
    state.events.clear();
    state.properties.clear();
    state.collectionEnabled = true;
    state.fail = false;
}

}  // namespace platform
