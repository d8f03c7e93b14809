#pragma once

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/domains/withholding_tax/category.hpp"
#include "core/types/amount.hpp"
#include "core/types/inline_text.hpp"
#include "core/types/rate.hpp"
#include "core/types/short_text.hpp"

namespace tavro::core {

// "{threshold}円以下の部分" or "{threshold}円超の部分": twenty digits at most and
// eighteen bytes of suffix.
using WithholdingTierLabel = InlineText<40>;

enum class WithholdingTier : std::uint8_t { Base, Excess };

// The label of a tier of the given threshold.
[[nodiscard]] WithholdingTierLabel withholding_tier_label(Amount threshold, WithholdingTier tier) noexcept;

// The withholding rule of one category: a base rate up to and including the
// threshold, an excess rate above it.
struct WithholdingTaxCategoryParams {
  WithholdingTaxCategory category = WithholdingTaxCategory::ManuscriptAndLecture;
  // As the law data writes it; held inline up to 48 bytes (sixteen
  // characters of Japanese), on the heap beyond.
  ShortText<48> label;
  Amount threshold = 0;
  Rate base_rate;
  Rate excess_rate;
  // Prize money for a submitted work up to this amount is exempt; absent
  // where the category has no such exemption.
  std::optional<Amount> submission_prize_exemption_threshold;
  // The labels of the two tiers ("1000000円以下の部分", "1000000円超の部分"),
  // written from the threshold once when the rules are built (left out of an
  // initializer, they follow the threshold given there), so that a
  // calculation borrows them instead of writing them on every call.
  WithholdingTierLabel base_tier_label = withholding_tier_label(threshold, WithholdingTier::Base);
  WithholdingTierLabel excess_tier_label = withholding_tier_label(threshold, WithholdingTier::Excess);
};

// Rules of categories in document order. A call's rules hold the one
// category it computes with, kept inside the list so that building them
// allocates nothing; more than one (every category of a period, as a law
// handle holds them) live on the heap.
class WithholdingTaxCategoryList {
 public:
  using value_type = WithholdingTaxCategoryParams;
  using iterator = const value_type*;
  using const_iterator = const value_type*;

  WithholdingTaxCategoryList() noexcept = default;
  WithholdingTaxCategoryList(std::initializer_list<value_type> items) {
    reserve(items.size());
    for (const value_type& item : items) {
      emplace_back(item);
    }
  }
  WithholdingTaxCategoryList(const WithholdingTaxCategoryList& other) : one_(other.one_), more_(other.more_) {
    point();
  }
  WithholdingTaxCategoryList(WithholdingTaxCategoryList&& other) noexcept
      : one_(std::move(other.one_)), more_(std::move(other.more_)) {
    point();
    other.clear();
  }
  WithholdingTaxCategoryList& operator=(const WithholdingTaxCategoryList& other) {
    if (this != &other) {
      *this = WithholdingTaxCategoryList(other);
    }
    return *this;
  }
  WithholdingTaxCategoryList& operator=(WithholdingTaxCategoryList&& other) noexcept {
    if (this != &other) {
      one_ = std::move(other.one_);
      more_ = std::move(other.more_);
      point();
      other.clear();
    }
    return *this;
  }
  ~WithholdingTaxCategoryList() = default;

  // Room for n categories; more than one are on the heap from now on.
  void reserve(std::size_t n) {
    if (n > 1 || on_heap()) {
      spill(n);
    }
  }

  template <class... Args>
  value_type& emplace_back(Args&&... args) {
    if (!on_heap()) {
      if (!one_) {
        value_type& item = one_.emplace(std::forward<Args>(args)...);
        point();
        return item;
      }
      spill(2);
    }
    value_type& item = more_.emplace_back(std::forward<Args>(args)...);
    point();
    return item;
  }
  // By value, so that a copy of one of the list's own is made before the
  // list moves to the heap.
  void push_back(value_type item) { emplace_back(std::move(item)); }

  [[nodiscard]] std::size_t size() const noexcept { return size_; }
  [[nodiscard]] bool empty() const noexcept { return size_ == 0; }
  [[nodiscard]] const value_type* data() const noexcept { return data_; }
  [[nodiscard]] const value_type* begin() const noexcept { return data_; }
  [[nodiscard]] const value_type* end() const noexcept { return data_ + size_; }
  [[nodiscard]] const value_type& operator[](std::size_t i) const noexcept { return data_[i]; }

 private:
  // On the heap once asked for room for more than one, or given a second;
  // until then one_ holds the one there is, if any.
  [[nodiscard]] bool on_heap() const noexcept { return more_.capacity() != 0; }
  void spill(std::size_t n) {
    more_.reserve(std::max<std::size_t>(n, 1));
    if (one_) {
      more_.push_back(std::move(*one_));
      one_.reset();
    }
    point();
  }
  // Where the categories are now, so that walking them costs what walking
  // a vector does.
  void point() noexcept {
    if (one_) {
      data_ = &*one_;
      size_ = 1;
    } else {
      data_ = more_.data();
      size_ = more_.size();
    }
  }
  void clear() noexcept {
    one_.reset();
    more_ = std::vector<value_type>();
    point();
  }

  std::optional<value_type> one_;
  std::vector<value_type> more_;
  const value_type* data_ = nullptr;
  std::size_t size_ = 0;
};

// The rules of the period in force, in document order.
struct WithholdingTaxParams {
  WithholdingTaxCategoryList categories;
};

}  // namespace tavro::core
