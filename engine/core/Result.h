#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace Engine {

// The error half of a Result on its way into one, so that a function returns its failure with the
// same `return` as its value: `return Fail("cannot open " + name);`.
template <class E>
struct Failure {
    E error;
};

inline Failure<std::string> Fail(std::string message)
{
    return {std::move(message)};
}

// For a Result whose error says more than words (where in the input, whether the file was there).
template <class E>
requires(!std::is_convertible_v<E, std::string>) Failure<std::decay_t<E>> Fail(E&& error)
{
    return {std::forward<E>(error)};
}

// What an operation that can fail gives back: its value, or why there is none. I/O, network and
// decoding failures come back this way, and the caller must look (nodiscard). `return value;` and
// `return Fail(...)` build one; asking a failure for its value, or a success for its error, throws
// std::bad_variant_access (a programming error, not a way to test for failure).
template <class T, class E = std::string>
class [[nodiscard]] Result {
public:
    Result() requires std::is_default_constructible_v<T> : state_(std::in_place_index<0>) {}
    Result(const T& value) : state_(std::in_place_index<0>, value) {}
    Result(T&& value) : state_(std::in_place_index<0>, std::move(value)) {}
    template <class F>
    requires std::is_constructible_v<E, F&&> Result(Failure<F> failure) : state_(std::in_place_index<1>, std::move(failure.error))
    {
    }

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(state_); }
    const T& value() const& { return std::get<0>(state_); }
    T&& value() && { return std::get<0>(std::move(state_)); }
    const E& error() const { return std::get<1>(state_); }

private:
    std::variant<T, E> state_;
};

// An operation with nothing to give back but whether it worked. A default one is a success.
template <class E>
class [[nodiscard]] Result<void, E> {
public:
    Result() = default;
    template <class F>
    requires std::is_constructible_v<E, F&&> Result(Failure<F> failure) : state_(std::in_place_index<1>, std::move(failure.error))
    {
    }

    bool ok() const { return state_.index() == 0; }
    explicit operator bool() const { return ok(); }

    // Throws for a failure, like the value of any other Result.
    void value() const { (void)std::get<0>(state_); }
    const E& error() const { return std::get<1>(state_); }

private:
    std::variant<std::monostate, E> state_;
};

} // namespace Engine
