#pragma once

#include <memory>
#include <type_traits>
#include <utility>

namespace tavro::core {

// The policy of a context: owned, as a caller who builds one for a single
// calculation holds it, or borrowed from an object that outlives the
// context, as the C interface lends its standard policies so that a
// calculation allocates nothing. Either way the context reads it alike.
template <class Policy>
class PolicyPtr {
 public:
  PolicyPtr() noexcept = default;

  // Takes ownership; implicit, so a context is still built with
  // `.policy = std::make_unique<SomePolicy>()`.
  template <class Derived>
  requires std::is_convertible_v<Derived*, const Policy*> PolicyPtr(std::unique_ptr<Derived> owned)
  noexcept : owned_(std::move(owned)), policy_(owned_.get()) {}

  // `policy` must outlive every use of this pointer.
  [[nodiscard]] static PolicyPtr borrow(const Policy& policy) noexcept {
    PolicyPtr borrowed;
    borrowed.policy_ = &policy;
    return borrowed;
  }

  PolicyPtr(PolicyPtr&& other) noexcept
      : owned_(std::move(other.owned_)), policy_(std::exchange(other.policy_, nullptr)) {}
  PolicyPtr& operator=(PolicyPtr&& other) noexcept {
    owned_ = std::move(other.owned_);
    policy_ = std::exchange(other.policy_, nullptr);
    return *this;
  }
  PolicyPtr(const PolicyPtr&) = delete;
  PolicyPtr& operator=(const PolicyPtr&) = delete;

  [[nodiscard]] const Policy& operator*() const noexcept { return *policy_; }
  [[nodiscard]] const Policy* operator->() const noexcept { return policy_; }
  [[nodiscard]] const Policy* get() const noexcept { return policy_; }
  explicit operator bool() const noexcept { return policy_ != nullptr; }

 private:
  std::unique_ptr<const Policy> owned_;
  const Policy* policy_ = nullptr;
};

}  // namespace tavro::core
