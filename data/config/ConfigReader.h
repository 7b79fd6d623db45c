#pragma once

#include "data/config/ConfigMap.h"
#include "data/config/EnumJson.h"
#include "data/config/EnumTraits.h"
#include "engine/io/DataError.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Halvek::Config {

// Polymorphic record families register their classes by name; "$type" picks one, its absence the base.
template <class Base>
struct PolyFamily {
    static constexpr bool known = false;
};

template <class T>
struct IsVector : std::false_type {
};
template <class T>
struct IsVector<std::vector<T>> : std::true_type {
};
template <class T>
struct IsSharedPtr : std::false_type {
};
template <class T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {
};
template <class T>
struct IsConfigMap : std::false_type {
};
template <class K, class V>
struct IsConfigMap<ConfigMap<K, V>> : std::true_type {
};

// Reads configuration JSON into records. Records list their fields in a `Read(ConfigReader&)` member, in
// declaration order (written with HALVEK_RECORD_FIELDS in the record's .cpp); an absent field keeps the
// value the record's constructor gave it. Every fault (wrong
// type, unknown enum name, unknown field, duplicate map key) is recorded with the file and the JSON pointer
// and the field keeps its default, so one bad value never loses the rest of the file.
class ConfigReader {
public:
    using Json = nlohmann::ordered_json;

    ConfigReader(std::string file, std::vector<Engine::DataError>& errors);

    // Reads the member `name` of the object being read, when present.
    template <class T>
    void Field(std::string_view name, T& value)
    {
        if (object_ == nullptr) {
            return;
        }
        const auto it = object_->find(name);
        if (it == object_->end()) {
            return;
        }
        consumed_->push_back(std::string(name));
        Scope scope(*this, name);
        Read(*it, value);
    }

    // Reads the members named in `names`, a comma-separated list, into `values` in that order
    // (HALVEK_FIELDS writes both from the fields' names).
    template <class... T>
    void Fields([[maybe_unused]] std::string_view names, T&... values)
    {
        (Field(TakeName(names), values), ...);
    }

    // Reads one JSON value into a value of type T.
    template <class T>
    void Read(const Json& json, T& value);

    // Reads a whole record object (unknown members are faults).
    template <class T>
    void ReadObject(const Json& json, T& record);

    // Accepts every member of the object being read without reading it.
    void IgnoreRemainingFields();
    // The object being read, for records that read a member in a form of their own.
    const Json* CurrentObject() const { return object_; }

    void Error(std::string message);
    std::string Pointer() const;
    const std::string& File() const { return file_; }

    static std::string EscapePointerToken(std::string_view token);

private:
    class Scope {
    public:
        Scope(ConfigReader& reader, std::string_view token);
        Scope(ConfigReader& reader, std::size_t index);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        ConfigReader& reader_;
        std::size_t length_;
    };

    // The first name of a comma-separated list, taken off the list.
    static std::string_view TakeName(std::string_view& names);

    void ReadInt(const Json& json, int& value);
    void ReadFloat(const Json& json, float& value);
    void ReadBool(const Json& json, bool& value);
    void ReadString(const Json& json, std::string& value);
    // Reads the members of the object `json` through record.Read; the members it did not take are faults.
    template <class T>
    void ReadMembers(const Json& json, T& record);
    void CheckUnknownMembers(const Json& json, const std::vector<std::string>& consumed);

    std::string file_;
    std::vector<Engine::DataError>& errors_;
    std::string pointer_;
    const Json* object_ = nullptr;
    std::vector<std::string>* consumed_ = nullptr;
};

template <class T>
void ConfigReader::ReadObject(const Json& json, T& record)
{
    if (!json.is_object()) {
        Error("expected an object");
        return;
    }
    ReadMembers(json, record);
}

template <class T>
void ConfigReader::ReadMembers(const Json& json, T& record)
{
    const Json* savedObject = object_;
    std::vector<std::string>* savedConsumed = consumed_;
    // "$type" picks the class of a polymorphic entry; a list of one concrete class may still carry it.
    std::vector<std::string> consumed{"$type"};
    object_ = &json;
    consumed_ = &consumed;
    record.Read(*this);
    object_ = savedObject;
    consumed_ = savedConsumed;
    CheckUnknownMembers(json, consumed);
}

template <class T>
void ConfigReader::Read(const Json& json, T& value)
{
    if constexpr (std::is_same_v<T, int>) {
        ReadInt(json, value);
    } else if constexpr (std::is_same_v<T, float>) {
        ReadFloat(json, value);
    } else if constexpr (std::is_same_v<T, bool>) {
        ReadBool(json, value);
    } else if constexpr (std::is_same_v<T, std::string>) {
        ReadString(json, value);
    } else if constexpr (std::is_enum_v<T>) {
        static_assert(EnumTraits<T>::known, "enumeration without names");
        const Engine::Result<T> read = ReadEnum<T>(json);
        if (read) {
            value = read.value();
        } else {
            Error(read.error());
        }
    } else if constexpr (IsVector<T>::value) {
        if (!json.is_array()) {
            if (!json.is_null()) {
                Error("expected an array");
            }
            return;
        }
        value.clear();
        value.reserve(json.size());
        for (std::size_t i = 0; i < json.size(); ++i) {
            Scope scope(*this, i);
            typename T::value_type element{};
            const std::size_t before = errors_.size();
            Read(json[i], element);
            // A polymorphic entry of an unknown class is dropped rather than kept as an empty base.
            if constexpr (IsSharedPtr<typename T::value_type>::value) {
                if (!element && errors_.size() != before) {
                    continue;
                }
            }
            value.push_back(std::move(element));
        }
    } else if constexpr (IsConfigMap<T>::value) {
        using K = std::remove_cvref_t<decltype(value.begin()->first)>;
        using V = std::remove_cvref_t<decltype(value.begin()->second)>;
        if (!json.is_object()) {
            if (!json.is_null()) {
                Error("expected an object of keys");
            }
            return;
        }
        T result;
        for (auto it = json.begin(); it != json.end(); ++it) {
            Scope scope(*this, it.key());
            const Engine::Result<K> read = ReadEnum<K>(Json(it.key()));
            if (!read) {
                Error(read.error());
                continue;
            }
            const K key = read.value();
            V mapped{};
            Read(it.value(), mapped);
            if (!result.Add(key, std::move(mapped))) {
                Error("duplicate key");
            }
        }
        value = std::move(result);
    } else if constexpr (IsSharedPtr<T>::value) {
        using Base = typename T::element_type;
        static_assert(PolyFamily<Base>::known, "polymorphic field of an unregistered family");
        if (json.is_null()) {
            value.reset();
            return;
        }
        if (!json.is_object()) {
            Error("expected an object");
            return;
        }
        std::string typeName;
        if (const auto it = json.find("$type"); it != json.end()) {
            if (!it->is_string()) {
                Scope scope(*this, "$type");
                Error("expected a class name");
                return;
            }
            typeName = it->template get<std::string>();
        }
        std::shared_ptr<Base> created = PolyFamily<Base>::Create(typeName);
        if (!created) {
            Scope scope(*this, "$type");
            Error("unknown class \"" + typeName + "\" for " + std::string(PolyFamily<Base>::baseName));
            value.reset();
            return;
        }
        ReadMembers(json, *created);
        value = std::move(created);
    } else {
        ReadObject(json, value);
    }
}

} // namespace Halvek::Config

// The field list of a record, in declaration order (the order content is authored in): each field is
// read from the member of the same name. `HALVEK_FIELDS(r, Id, Name)` reads "Id" into Id, then "Name".
#define HALVEK_FIELDS(reader, ...) (reader).Fields(#__VA_ARGS__ __VA_OPT__(, ) __VA_ARGS__)

// Defines Record::Read as the record's field list, beside the record's other members:
// `HALVEK_RECORD_FIELDS(LvNameData, MinLv, Name)`.
#define HALVEK_RECORD_FIELDS(Record, ...)                                                                                        \
    void Record::Read(Halvek::Config::ConfigReader& r)                                                                           \
    {                                                                                                                            \
        HALVEK_FIELDS(r __VA_OPT__(, ) __VA_ARGS__);                                                                             \
    }

// The same for a record whose base class reads its own fields first.
#define HALVEK_DERIVED_RECORD_FIELDS(Record, Base, ...)                                                                          \
    void Record::Read(Halvek::Config::ConfigReader& r)                                                                           \
    {                                                                                                                            \
        Base::Read(r);                                                                                                           \
        HALVEK_FIELDS(r __VA_OPT__(, ) __VA_ARGS__);                                                                             \
    }
