// Value-semantic heap storage for the rarely used, bulky parts of an entity.
// An entity is stored as a variant, whose size is that of its largest kind;
// moving bulky optional parts behind a pointer keeps every entity small.
#pragma once

#include <memory>
#include <optional>
#include <utility>

namespace cad {

// An optional value kept on the heap: copies deeply, compares by value, and
// reads like std::optional (has_value, ->, *, reset, emplace, = value).
template <class T>
class HeapOptional {
 public:
  HeapOptional() = default;
  HeapOptional(std::nullopt_t) {}
  HeapOptional(T value) : ptr_(std::make_unique<T>(std::move(value))) {}
  HeapOptional(std::optional<T> value) : ptr_(value ? std::make_unique<T>(std::move(*value)) : nullptr) {}
  HeapOptional(const HeapOptional& other) : ptr_(other.ptr_ ? std::make_unique<T>(*other.ptr_) : nullptr) {}
  HeapOptional(HeapOptional&&) noexcept = default;
  HeapOptional& operator=(const HeapOptional& other) {
    if (this != &other) ptr_ = other.ptr_ ? std::make_unique<T>(*other.ptr_) : nullptr;
    return *this;
  }
  HeapOptional& operator=(HeapOptional&&) noexcept = default;
  HeapOptional& operator=(T value) {
    ptr_ = std::make_unique<T>(std::move(value));
    return *this;
  }

  bool has_value() const { return ptr_ != nullptr; }
  explicit operator bool() const { return has_value(); }
  T& operator*() { return *ptr_; }
  const T& operator*() const { return *ptr_; }
  T* operator->() { return ptr_.get(); }
  const T* operator->() const { return ptr_.get(); }
  void reset() { ptr_.reset(); }
  template <class... Args>
  T& emplace(Args&&... args) {
    ptr_ = std::make_unique<T>(std::forward<Args>(args)...);
    return *ptr_;
  }

  friend bool operator==(const HeapOptional& a, const HeapOptional& b) {
    if (!a.ptr_ || !b.ptr_) return !a.ptr_ && !b.ptr_;
    return *a.ptr_ == *b.ptr_;
  }

 private:
  template <class U>
  friend class HeapValue;
  std::unique_ptr<T> ptr_;
};

// A value kept on the heap that is always there: copies deeply, compares by
// value, and moves by handing over the pointer. A record that holds one is as
// small as a pointer however large the value is.
template <class T>
class HeapValue {
 public:
  HeapValue() : ptr_(std::make_unique<T>()) {}
  HeapValue(T value) : ptr_(std::make_unique<T>(std::move(value))) {}
  // Takes over the optional's value where it lies on the heap (a default
  // value when it holds none): a large image changes hands without a copy.
  explicit HeapValue(HeapOptional<T>&& value)
      : ptr_(value.ptr_ ? std::move(value.ptr_) : std::make_unique<T>()) {}
  // A moved-from value holds nothing until it is assigned again; copying or
  // comparing it is still safe.
  HeapValue(const HeapValue& other) : ptr_(other.ptr_ ? std::make_unique<T>(*other.ptr_) : nullptr) {}
  HeapValue(HeapValue&&) noexcept = default;
  HeapValue& operator=(const HeapValue& other) {
    if (this != &other) ptr_ = other.ptr_ ? std::make_unique<T>(*other.ptr_) : nullptr;
    return *this;
  }
  HeapValue& operator=(HeapValue&&) noexcept = default;

  T& get() { return *ptr_; }
  const T& get() const { return *ptr_; }

  friend bool operator==(const HeapValue& a, const HeapValue& b) {
    if (!a.ptr_ || !b.ptr_) return !a.ptr_ && !b.ptr_;
    return *a.ptr_ == *b.ptr_;
  }

 private:
  std::unique_ptr<T> ptr_;
};

// A value kept on the heap only once it is set: until then it reads as a
// default-made T, so a record that seldom sets it pays one pointer. Copies
// deeply and compares by value (nothing held equals a default T).
template <class T>
class HeapDefaulted {
 public:
  const T& get() const { return held_ ? *held_ : default_value(); }
  // Makes room for a change.
  T& edit() { return held_ ? *held_ : held_.emplace(); }
  // Sets one member, taking room only when the value differs from what is read now.
  template <class Member, class Value>
  void set(Member T::*member, Value&& value) {
    if (get().*member == value) return;
    edit().*member = std::forward<Value>(value);
  }

  friend bool operator==(const HeapDefaulted& a, const HeapDefaulted& b) {
    return &a.get() == &b.get() || a.get() == b.get();
  }

 private:
  static const T& default_value() {
    static const T value{};
    return value;
  }
  HeapOptional<T> held_;  // copies deeply; empty reads as the default
};

}  // namespace cad
