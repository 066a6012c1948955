// Game-server reply reading over nlohmann-json, field by field.
#include "online/WSReplyReader.h"

#include <nlohmann/json.hpp>

#include <charconv>
#include <typeinfo>

#include "platform/TypeNames.h"

namespace {

using nlohmann::json;

// Absent, null and a parent that is not an object all give nullptr, so callers treat the three
// alike. The pointer reaches into the parsed document and is valid only while that document lives,
// which is why the readers copy values out.
const json* Field(const json& object, const char* key) {
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return nullptr;
    return &*found;
}

// Takes a number in whichever JSON form it arrives. Only a missing or null field gives nullopt; a
// list, an object or unreadable text throws, which abandons the whole reply.
std::optional<int> ReadIntOpt(const json& object, const char* key) {
    const json* value = Field(object, key);
    if (value == nullptr)
        return std::nullopt;
    if (value->is_number_integer())
        return value->get<int>();
    // The cast drops the fraction toward zero: 3.9 reads as 3 and -3.9 as -3.
    if (value->is_number_float())
        return static_cast<int>(value->get<double>());
    if (value->is_boolean())
        return value->get<bool>() ? 1 : 0;
    if (value->is_string()) {
        const std::string& text = value->get_ref<const std::string&>();
        int number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // Both tests are needed. from_chars stops at the first character that is no digit without
        // reporting an error, so "12a" yields 12 with end before the 'a'. Empty text, a leading
        // space or plus sign, and a number too large for int set the error instead.
        if (error == std::errc() && end == text.data() + text.size())
            return number;
        // The message names the key and not the value, since it can reach the log through
        // DescribeFailure.
        throw std::invalid_argument(std::string("Reply field ") + key + " is no number");
    }
    throw std::invalid_argument(std::string("Reply field ") + key + " is no number");
}

// Leaves out untouched when the field is missing or null, so the struct's own initial value serves
// as the default.
void ReadInt(const json& object, const char* key, int& out) {
    if (const auto value = ReadIntOpt(object, key))
        out = *value;
}

std::optional<std::string> ReadTextOpt(const json& object, const char* key) {
    const json* value = Field(object, key);
    if (value == nullptr)
        return std::nullopt;
    if (value->is_string())
        return value->get<std::string>();
    // Strings are handled above because dump() would wrap them in quotes. Here 5 becomes "5" and
    // true becomes "true".
    if (value->is_number() || value->is_boolean())
        return value->dump();
    throw std::invalid_argument(std::string("Reply field ") + key + " is no text");
}

void ReadText(const json& object, const char* key, std::string& out) {
    if (auto value = ReadTextOpt(object, key))
        out = std::move(*value);
}

Header ReadHeader(const json& h) {
    Header header;
    ReadInt(h, "vc", header.vc);
    // These four stay optional, so a header without them can be told from one that sends an empty
    // text or a zero; vc just keeps its default.
    header.npn = ReadTextOpt(h, "npn");
    header.sd = ReadTextOpt(h, "sd");
    header.st = ReadTextOpt(h, "st");
    header.tzo = ReadIntOpt(h, "tzo");
    return header;
}

std::vector<EventHistory> ReadHistory(const json& list) {
    if (!list.is_array())
        throw std::invalid_argument("Reply history is no list");
    std::vector<EventHistory> history;
    // Order and duplicates are kept as sent. An item that is no object still adds an entry, with
    // default values, because Field finds nothing in it.
    for (const json& item : list) {
        EventHistory entry;
        ReadInt(item, "id", entry.id);
        ReadInt(item, "ey", entry.ey);
        ReadInt(item, "st", entry.st);
        history.push_back(entry);
    }
    return history;
}

Body_User ReadBodyUser(const json& b) {
    Body_User body;
    ReadInt(b, "id", body.id);
    ReadText(b, "ai", body.ai);
    ReadText(b, "pd", body.pd);
    ReadInt(b, "av", body.av);
    ReadInt(b, "co", body.co);
    ReadInt(b, "ge", body.ge);
    ReadInt(b, "en", body.en);
    ReadInt(b, "sp", body.sp);
    ReadInt(b, "sw", body.sw);
    ReadInt(b, "ss", body.ss);
    ReadText(b, "swh", body.swh);
    ReadText(b, "swc", body.swc);
    // Kept optional, unlike the other texts here, so that a missing value differs from an empty
    // one.
    body.ap = ReadTextOpt(b, "ap");
    ReadText(b, "ba", body.ba);
    ReadInt(b, "cd", body.cd);
    ReadText(b, "shs", body.shs);
    ReadText(b, "gp", body.gp);
    ReadInt(b, "fs", body.fs);
    ReadInt(b, "ym", body.ym);
    ReadText(b, "mp", body.mp);
    ReadText(b, "dct", body.dct);
    if (const json* hi = Field(b, "hi"))
        body.hi = ReadHistory(*hi);
    return body;
}

Body_Event ReadBodyEvent(const json& b) {
    Body_Event body;
    ReadInt(b, "id", body.id);
    ReadInt(b, "yy", body.yy);
    ReadInt(b, "lc", body.lc);
    ReadInt(b, "st", body.st);
    ReadInt(b, "sc", body.sc);
    ReadInt(b, "ht", body.ht);
    ReadInt(b, "ic", body.ic);
    ReadInt(b, "po", body.po);
    ReadInt(b, "tp", body.tp);
    // A missing or null list leaves body.lp as constructed, whereas a value of another kind
    // rejects the reply.
    if (const json* lp = Field(b, "lp")) {
        if (!lp->is_array())
            throw std::invalid_argument("Reply leaderboard is no list");
        for (const json& item : *lp) {
            LeaderboardPlayer row;
            ReadInt(item, "id", row.id);
            ReadText(item, "pd", row.pd);
            ReadInt(item, "av", row.av);
            ReadInt(item, "pr", row.pr);
            ReadInt(item, "uv", row.uv);
            ReadInt(item, "st", row.st);
            ReadInt(item, "sc", row.sc);
            body.lp.push_back(row);
        }
    }
    if (const json* hi = Field(b, "hi"))
        body.hi = ReadHistory(*hi);
    return body;
}

Body_VerifyAccount ReadBodyVerifyAccount(const json& b) {
    Body_VerifyAccount body;
    ReadInt(b, "gid", body.gid);
    ReadInt(b, "mid", body.mid);
    return body;
}

ProfilePlayer ReadProfilePlayer(const json& b) {
    ProfilePlayer p;
    ReadInt(b, "id", p.id);
    ReadText(b, "pd", p.pd);
    ReadInt(b, "av", p.av);
    ReadInt(b, "ml", p.ml);
    ReadInt(b, "sto", p.sto);
    ReadInt(b, "wc", p.wc);
    ReadInt(b, "wm", p.wm);
    ReadInt(b, "wd", p.wd);
    ReadInt(b, "we", p.we);
    ReadInt(b, "tg", p.tg);
    ReadInt(b, "ts", p.ts);
    ReadInt(b, "tb", p.tb);
    ReadInt(b, "mg", p.mg);
    ReadInt(b, "ms", p.ms);
    ReadInt(b, "mb", p.mb);
    ReadInt(b, "au", p.au);
    ReadInt(b, "hs", p.hs);
    ReadText(b, "ba", p.ba);
    return p;
}

// The envelope; nullopt for the JSON null. The body reader runs only when B is an object.
template <class TBody, class ReadBody>
std::optional<WSContract<TBody>> ReadEnvelope(const std::string& text, ReadBody readBody) {
    const json root = json::parse(text);
    // The text null parses correctly but holds no envelope. Empty or malformed text never gets
    // this far, as parse throws.
    if (root.is_null())
        return std::nullopt;
    if (!root.is_object())
        throw std::invalid_argument("Reply is no JSON object");
    WSContract<TBody> contract;
    if (const json* h = Field(root, "H")) {
        if (!h->is_object())
            throw std::invalid_argument("Reply header is no object");
        contract.H = ReadHeader(*h);
    }
    // Read whether or not H and B came: {"ec":80} gives a contract with code 80 and both parts
    // left as constructed.
    ReadInt(root, "ec", contract.ec);
    if (const json* b = Field(root, "B")) {
        if (!b->is_object())
            throw std::invalid_argument("Reply body is no object");
        // If the body reader throws, the contract is lost with its header and code, so callers
        // never get a half-read reply.
        contract.B = readBody(*b);
    }
    return contract;
}

}  // namespace

std::optional<NoBody> WSReplyReader::ReadNoBody(const std::string& json) {
    // The fields of B are ignored, though B must still be an object if present. The parameter
    // hides the json alias here, hence the full type name.
    return ReadEnvelope<WSNoBody>(json, [](const nlohmann::json&) { return WSNoBody{}; });
}

std::optional<UpdateUser> WSReplyReader::ReadUpdateUser(const std::string& json) {
    return ReadEnvelope<Body_User>(json, &ReadBodyUser);
}

std::optional<SyncEventContract> WSReplyReader::ReadSyncEvent(const std::string& json) {
    return ReadEnvelope<Body_Event>(json, &ReadBodyEvent);
}

std::optional<VerifyAccountContract> WSReplyReader::ReadVerifyAccount(const std::string& json) {
    return ReadEnvelope<Body_VerifyAccount>(json, &ReadBodyVerifyAccount);
}

std::optional<GetProfileContract> WSReplyReader::ReadGetProfile(const std::string& json) {
    return ReadEnvelope<ProfilePlayer>(json, &ReadProfilePlayer);
}

std::string WSReplyReader::DescribeFailure(const std::exception& failure) {
    // Tested before the general JSON exception, its base class, which would otherwise match first
    // and lose the byte position. The library's own message can quote the reply text, so only the
    // numbers are used.
    if (const auto* parse = dynamic_cast<const nlohmann::json::parse_error*>(&failure))
        return "JSON parse error " + std::to_string(parse->id) + " at byte " + std::to_string(parse->byte);
    if (const auto* other = dynamic_cast<const nlohmann::json::exception*>(&failure))
        return "JSON error " + std::to_string(other->id);
    // Messages thrown in the readers above hold only fixed words and field keys, so they pass
    // through whole.
    return failure.what();
}
