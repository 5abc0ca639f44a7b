/*
 * Keeps per-user settings as registry-like keys and values in one text file, loaded whole by the
 * constructor and rewritten whole by save. Each key holds named values that are either a 32-bit
 * number or a text, and key paths and value names are matched without regard to case. Every lookup
 * goes through find_key, which normalises the path first. set and create_key change only memory;
 * close_key writes the file.
 */
#include "platform/registry_store.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "platform/text.h"

namespace vexlab::platform {

using text::iequals;

namespace fs = std::filesystem;

namespace {

// Key paths are kept without leading, trailing or doubled separators.
std::string normalise_path(std::string_view path) {
    std::string result;
    bool pending_separator = false;
    for (char c : path) {
        if (c == '\\' || c == '/') {
            // A separator is only remembered after some text and is written only before the next
            // character, so "/a//b\" becomes "a\b".
            pending_separator = !result.empty();
            continue;
        }
        if (pending_separator) result += '\\';
        pending_separator = false;
        result += c;
    }
    return result;
}

// Names and texts are written on one line: escape what would break it.
std::string escape(std::string_view text) {
    std::string out;
    for (unsigned char c : text) {
        // Escaping "[" and "]" keeps a value line from being read as a key line, and escaping "="
        // keeps the first "=" of a line as the split between name and value.
        if (c == '%' || c == '=' || c == '\n' || c == '\r' || c == '[' || c == ']' || c < 0x20) {
            static const char* hex = "0123456789ABCDEF";
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string unescape(std::string_view text) {
    auto hexval = [](char h) -> int {
        if (h >= '0' && h <= '9') return h - '0';
        if (h >= 'A' && h <= 'F') return h - 'A' + 10;
        if (h >= 'a' && h <= 'f') return h - 'a' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A "%" without two hex digits after it is kept as a literal character, so text that was
        // never escaped still reads back.
        if (text[i] == '%' && i + 2 < text.size()) {
            int hi = hexval(text[i + 1]), lo = hexval(text[i + 2]);
            if (hi >= 0 && lo >= 0) {
                out += static_cast<char>(hi * 16 + lo);
                i += 2;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

}  // namespace

RegistryStore::RegistryStore(std::string file) : file_(std::move(file)) {
    // The store is read as it is built; later changes to the file are not seen unless load is
    // called again.
    load();
}

std::string RegistryStore::default_file() {
    std::string base;
    if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && *xdg) {
        base = xdg;
    } else if (const char* home = std::getenv("HOME"); home && *home) {
        base = std::string(home) + "/.config";
    } else {
        base = ".";
    }
    return base + "/vexlab/registry.txt";
}

void RegistryStore::load() {
    keys_.clear();
    std::string content;
    try {
        content = read_whole_file(file_);
    } catch (const FileReadError&) {
        // A missing file and an unreadable one are treated alike, which leaves the store empty.
        return;  // a store that cannot be read is an empty one
    }
    KeyData* current = nullptr;
    for (const std::string_view text : split_lines(content)) {
        const std::string line(text);
        if (line.empty() || line[0] == '#') continue;
        if (line.front() == '[' && line.back() == ']') {
            std::string path = normalise_path(unescape(line.substr(1, line.size() - 2)));
            // A key that appears twice, in any case, gathers its values into the first one.
            current = find_key(path);
            if (!current) {
                keys_.push_back({path, {}});
                current = &keys_.back();
            }
            continue;
        }
        auto eq = line.find('=');
        // Value lines before the first key line, and lines without "=", are skipped.
        if (!current || eq == std::string::npos) continue;  // not ours: ignore
        std::string name = unescape(line.substr(0, eq));
        std::string rest = line.substr(eq + 1);
        RegistryValue value;
        if (rest.rfind("dword:", 0) == 0) {
            value.type = RegistryType::DWord;
            // The digits are read with strtoul; anything unreadable gives 0.
            value.number = static_cast<std::uint32_t>(std::strtoul(rest.c_str() + 6, nullptr, 10));
        } else if (rest.rfind("sz:", 0) == 0) {
            // The length written after "sz:" is skipped, and the length is counted again from the
            // unescaped text, so "sz:5:hello" gives "hello" of length 5.
            auto colon = rest.find(':', 3);
            if (colon == std::string::npos) continue;
            value.type = RegistryType::String;
            value.text = unescape(rest.substr(colon + 1));
            value.length = static_cast<std::uint32_t>(value.text.size());
        } else {
            continue;
        }
        auto it = std::find_if(current->values.begin(), current->values.end(),
                               [&](const Entry& e) { return iequals(e.name, name); });
        // A name repeated in a key, in any case, keeps the later value under the first spelling.
        if (it != current->values.end())
            it->value = value;
        else
            current->values.push_back({name, value});
    }
}

RegistryStore::KeyData* RegistryStore::find_key(std::string_view path) {
    std::string wanted = normalise_path(path);
    for (auto& key : keys_)
        if (iequals(key.path, wanted)) return &key;
    return nullptr;
}

const RegistryStore::KeyData* RegistryStore::find_key(std::string_view path) const {
    // The non-const lookup changes nothing, so the const one shares it.
    return const_cast<RegistryStore*>(this)->find_key(path);
}

RegistryStore::Key RegistryStore::create_key(std::string_view path) {
    std::string wanted = normalise_path(path);
    // Every parent exists as a key of its own, as in the registry.
    std::string prefix;
    std::size_t start = 0;
    // Each prefix up to a "\" is created parent first, so "a\b" adds "a" and then "a\b"; an empty
    // path creates nothing.
    while (start <= wanted.size()) {
        auto end = wanted.find('\\', start);
        if (end == std::string::npos) end = wanted.size();
        prefix = wanted.substr(0, end);
        if (!prefix.empty() && !find_key(prefix)) keys_.push_back({prefix, {}});
        start = end + 1;
    }
    KeyData* key = find_key(wanted);
    // The returned key carries the spelling of an existing key, not necessarily the one asked for.
    return Key(key ? key->path : wanted);
}

void RegistryStore::set(const Key& key, std::string_view name, RegistryValue value) {
    KeyData* data = find_key(key.path());
    if (!data) {
        // Setting a value on a key that is not there also creates the key's parents.
        create_key(key.path());
        data = find_key(key.path());
    }
    auto it = std::find_if(data->values.begin(), data->values.end(),
                           [&](const Entry& e) { return iequals(e.name, name); });
    if (it != data->values.end())
        it->value = std::move(value);
    else
        data->values.push_back({std::string(name), std::move(value)});
}

void RegistryStore::set_string(const Key& key, std::string_view name, std::string_view text) {
    RegistryValue value;
    value.type = RegistryType::String;
    value.text = std::string(text);
    // The length is the text's size in bytes, as save writes it.
    value.length = static_cast<std::uint32_t>(text.size());
    set(key, name, std::move(value));
}

void RegistryStore::set_dword(const Key& key, std::string_view name, std::uint32_t number) {
    RegistryValue value;
    value.type = RegistryType::DWord;
    value.number = number;
    set(key, name, std::move(value));
}

void RegistryStore::close_key(const Key&) {
    // Every close writes the whole store, whichever key is passed.
    save();
}

bool RegistryStore::key_exists(std::string_view path) const {
    return find_key(path) != nullptr;
}

std::optional<RegistryValue> RegistryStore::value(std::string_view key_path,
                                                  std::string_view name) const {
    const KeyData* data = find_key(key_path);
    if (!data) return std::nullopt;
    for (const auto& entry : data->values)
        if (iequals(entry.name, name)) return entry.value;
    return std::nullopt;
}

std::vector<std::string> RegistryStore::value_names(std::string_view key_path) const {
    std::vector<std::string> names;
    if (const KeyData* data = find_key(key_path))
        for (const auto& entry : data->values) names.push_back(entry.name);
    return names;
}

void RegistryStore::save() const {
    fs::path target(file_);
    std::error_code ec;
    // A failure to make the folder is reported here, before anything is written.
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    if (ec)
        throw std::runtime_error("cannot make the folder " + target.parent_path().string() + ": " +
                                 ec.message());
    std::ostringstream out;
    out << "# vexlab per-user settings store\n";
    for (const auto& key : keys_) {
        out << '[' << escape(key.path) << "]\n";
        for (const auto& entry : key.values) {
            out << escape(entry.name) << '=';
            if (entry.value.type == RegistryType::DWord)
                out << "dword:" << entry.value.number << '\n';
            else
                out << "sz:" << entry.value.length << ':' << escape(entry.value.text) << '\n';
        }
    }
    write_file_atomically(file_, out.str());
}

}  // namespace vexlab::platform
