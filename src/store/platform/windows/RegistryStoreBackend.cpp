// SPDX-License-Identifier: GPL-3.0-or-later
#include "RegistryStoreBackend.h"

#include "system/platform/windows/WideText.h"

#include <algorithm>

namespace {

// Maps the backend's root numbers 0 to 4 to the predefined registry handles. Any other number
// gives nullptr, which each caller takes as a refused or missing root.
HKEY rootKey(int root)
{
    switch (root) {
    case 0: return HKEY_CLASSES_ROOT;
    case 1: return HKEY_CURRENT_USER;
    case 2: return HKEY_LOCAL_MACHINE;
    case 3: return HKEY_USERS;
    case 4: return HKEY_CURRENT_CONFIG;
    default: return nullptr;
    }
}

// An open key that closes itself.
class Key {
public:
    // With an unknown root nothing is opened and the status stays ERROR_FILE_NOT_FOUND, so
    // lookup() reports the value as missing rather than failed.
    Key(int root, const std::string &path, REGSAM access)
    {
        if (const HKEY parent = rootKey(root))
            status_ = RegOpenKeyExW(parent, wide::fromUtf8(path).c_str(), 0, access, &key_);
    }
    ~Key()
    {
        if (key_)
            RegCloseKey(key_);
    }
    Key(const Key &) = delete;
    Key &operator=(const Key &) = delete;
    // True only when the key opened; callers test this before they use handle().
    explicit operator bool() const { return key_ != nullptr; }
    HKEY handle() const { return key_; }
    // Why the key did not open: ERROR_FILE_NOT_FOUND when it does not exist.
    LONG status() const { return status_; }

private:
    HKEY key_ = nullptr;
    LONG status_ = ERROR_FILE_NOT_FOUND;
};

// The text of a value as it was read: text types as they are, a DWORD as its
// decimal digits, anything else has no text.
std::optional<std::string> textOf(DWORD type, const std::vector<BYTE> &data)
{
    // Registry strings are UTF-16 and are usually stored with their terminating null (write()
    // stores one), so trailing nulls are cut before the text is converted. An odd last byte is
    // dropped by the division.
    if (type == REG_SZ || type == REG_EXPAND_SZ) {
        std::wstring text(reinterpret_cast<const wchar_t *>(data.data()), data.size() / sizeof(wchar_t));
        while (!text.empty() && text.back() == L'\0')
            text.pop_back();
        return wide::toUtf8(text);
    }
    // Only a DWORD of exactly four bytes has text. Its bytes are copied as stored into the number,
    // so a stored 42 reads as the text "42".
    if (type == REG_DWORD && data.size() == sizeof(DWORD)) {
        DWORD number = 0;
        std::copy(data.begin(), data.end(), reinterpret_cast<BYTE *>(&number));
        return std::to_string(number);
    }
    return std::nullopt;
}

// The value's text; a value that does not exist, or has no text, is missing,
// and any other error of the registry is a failed read.
StoreBackend::Lookup lookupValue(HKEY key, const std::wstring &name)
{
    using Status = StoreBackend::ReadStatus;
    // The first query asks only for the type and the size. The second fills a buffer of that size
    // and reports the size it actually wrote, which the resize keeps.
    DWORD type = 0, size = 0;
    LONG result = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &size);
    if (result == ERROR_SUCCESS) {
        std::vector<BYTE> data(size);
        result = RegQueryValueExW(key, name.c_str(), nullptr, &type, data.data(), &size);
        if (result == ERROR_SUCCESS) {
            data.resize(size);
            auto text = textOf(type, data);
            // A value of a type that has no text, such as binary data or a DWORD of another size,
            // gives the default Lookup, which is Missing.
            return text ? StoreBackend::Lookup{Status::Found, std::move(*text)} : StoreBackend::Lookup{};
        }
    }
    // Only a value that does not exist is missing; any other registry error, such as access
    // denied, makes the read failed.
    return {result == ERROR_FILE_NOT_FOUND ? Status::Missing : Status::Failed, {}};
}

// A failed read and a missing value both give nothing here.
std::optional<std::string> readValue(HKEY key, const std::wstring &name)
{
    auto found = lookupValue(key, name);
    return found.status == StoreBackend::ReadStatus::Found ? std::optional<std::string>(std::move(found.text))
                                                           : std::nullopt;
}

// Lowercases through UTF-16 with Windows' own case mapping; list() sorts by these lowered copies
// so that case plays no part in the order.
std::string lowered(const std::string &utf8)
{
    std::wstring text = wide::fromUtf8(utf8);
    if (!text.empty())
        CharLowerBuffW(text.data(), static_cast<DWORD>(text.size()));
    return wide::toUtf8(text);
}

void listInto(int root, const std::string &path, std::vector<StoreBackend::Value> &values)
{
    Key key(root, path, KEY_READ);
    if (!key)
        return;
    // One buffer serves both loops below, holding a name of up to 16384 wide characters.
    wchar_t name[16384];
    for (DWORD index = 0;; ++index) {
        // Reset on each round, because the call replaces it with the length of the name it
        // returned, without its terminating null.
        DWORD length = 16384;
        // Enumeration stops at the first index that does not succeed, whether the end was reached
        // or an error happened.
        if (RegEnumValueW(key.handle(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        const std::wstring valueName(name, length);
        // Each value is read again by its name; one that has no text, or that vanished in the
        // meantime, is left out.
        if (const auto text = readValue(key.handle(), valueName))
            values.push_back({root, path, wide::toUtf8(valueName), *text});
    }
    // A key's values come before those of its subkeys; that order does not matter, since list()
    // sorts the whole result.
    for (DWORD index = 0;; ++index) {
        DWORD length = 256;
        if (RegEnumKeyExW(key.handle(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        const std::string sub = wide::toUtf8(std::wstring(name, length));
        // Builds each subkey's path: in key "A", subkey "B" is listed as "A\B", and from the root
        // itself (empty path) as just "B".
        listInto(root, path.empty() ? sub : path + "\\" + sub, values);
    }
}

} // namespace

// A key that cannot be opened reads as nothing, the same as a missing value.
std::optional<std::string> RegistryStoreBackend::read(int root, const std::string &key, const std::string &name)
{
    Key opened(root, key, KEY_QUERY_VALUE);
    if (!opened)
        return std::nullopt;
    return readValue(opened.handle(), wide::fromUtf8(name));
}

StoreBackend::Lookup RegistryStoreBackend::lookup(int root, const std::string &key, const std::string &name)
{
    Key opened(root, key, KEY_QUERY_VALUE);
    // Only a key that does not exist counts as missing; access denied, or any other reason the key
    // would not open, makes the read failed.
    if (!opened)
        return {opened.status() == ERROR_FILE_NOT_FOUND ? ReadStatus::Missing : ReadStatus::Failed, {}};
    return lookupValue(opened.handle(), wide::fromUtf8(name));
}

bool RegistryStoreBackend::write(int root, const std::string &key, const std::string &name, const std::string &text,
                                 std::string *error)
{
    const HKEY parent = rootKey(root);
    if (!parent) {
        if (error)
            *error = "no root " + std::to_string(root);
        return false;
    }
    HKEY created = nullptr;
    // Creates every missing key on the path, or opens the existing one, asking only for the right
    // to set values.
    LONG result = RegCreateKeyExW(parent, wide::fromUtf8(key).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                  KEY_SET_VALUE, nullptr, &created, nullptr);
    if (result == ERROR_SUCCESS) {
        const std::wstring data = wide::fromUtf8(text);
        // The size counts the terminating null at two bytes per UTF-16 unit, so "ab" is stored in
        // 6 bytes.
        result = RegSetValueExW(created, wide::fromUtf8(name).c_str(), 0, REG_SZ,
                                reinterpret_cast<const BYTE *>(data.c_str()),
                                static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t)));
        RegCloseKey(created);
    }
    if (result != ERROR_SUCCESS && error)
        *error = wide::errorText(result);
    return result == ERROR_SUCCESS;
}

namespace {

// A deletion's outcome: what was not there is deleted already.
bool deleted(LONG result, std::string *error)
{
    // Deleting something already gone counts as done, whether the value, its key or a key on its
    // path is missing.
    if (result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND || result == ERROR_PATH_NOT_FOUND)
        return true;
    if (error)
        *error = wide::errorText(result);
    return false;
}

} // namespace

bool RegistryStoreBackend::removeValue(int root, const std::string &key, const std::string &name, std::string *error)
{
    // An unknown root is refused with a code that deleted() does not count as done.
    if (!rootKey(root))
        return deleted(ERROR_INVALID_HANDLE, error);
    Key opened(root, key, KEY_SET_VALUE);
    // A key that does not exist means the value is gone already; a key that exists but cannot be
    // opened for writing is refused.
    if (!opened)
        return deleted(opened.status(), error);
    return deleted(RegDeleteValueW(opened.handle(), wide::fromUtf8(name).c_str()), error);
}

bool RegistryStoreBackend::removeKey(int root, const std::string &key, std::string *error)
{
    // The root itself cannot be deleted.
    const HKEY parent = rootKey(root);
    // An empty path would name the root itself, so it is refused.
    if (!parent || key.empty())
        return deleted(ERROR_INVALID_PARAMETER, error);
    // Removes the key together with all its values and subkeys.
    return deleted(RegDeleteTreeW(parent, wide::fromUtf8(key).c_str()), error);
}

bool RegistryStoreBackend::keyExists(int root, const std::string &key)
{
    // A key counts as existing when it opens for reading, so one that denies reading counts as
    // absent.
    return static_cast<bool>(Key(root, key, KEY_READ));
}

std::vector<StoreBackend::Value> RegistryStoreBackend::list(int root, const std::string &key, bool *complete)
{
    // A key that cannot be opened is passed over: the list never claims to be whole.
    if (complete)
        *complete = false;
    std::vector<Value> values;
    // An unknown root lists nothing.
    if (!rootKey(root))
        return values;
    listInto(root, key, values);
    // Ordered by lowered key path, then by lowered name, so "a\X" comes before "B".
    std::sort(values.begin(), values.end(), [](const Value &a, const Value &b) {
        const std::string ka = lowered(a.key), kb = lowered(b.key);
        return ka != kb ? ka < kb : lowered(a.name) < lowered(b.name);
    });
    return values;
}
