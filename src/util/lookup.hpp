#pragma once

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <type_traits>

#include <qorm/util/assertion.hpp>

namespace qorm::util {

template <class Range, class T>
constexpr bool contains(const Range& values, const T& value) {
  return std::find(std::begin(values), std::end(values), value) != std::end(values);
}

template <class T>
constexpr bool is_one_of(const T& value, std::initializer_list<std::type_identity_t<T>> values) {
  return contains(values, value);
}

/// The first row of `table` that passes `test`, or null.
template <class Table, class Test>
constexpr auto* find_row(const Table& table, Test test) {
  const auto row = std::find_if(std::begin(table), std::end(table), test);
  return row == std::end(table) ? nullptr : &*row;
}

/// The first row of `table` whose `column` equals `value`, or null.
template <class Table, class Row, class Column, class Value>
constexpr const Row* find_row(const Table& table, Column Row::*column, const Value& value) {
  return find_row(table, [&](const Row& row) { return row.*column == value; });
}

/// As `find_row`; a missing row breaks `condition`.
template <class Table, class Test>
constexpr const auto& require_row(const Table& table, Test test, const char* condition) {
  const auto* row = find_row(table, test);
  assert_true(row, condition);
  return *row;
}

template <class Table, class Row, class Column, class Value>
constexpr const Row& require_row(const Table& table, Column Row::*column, const Value& value, const char* condition) {
  return require_row(
      table, [&](const Row& row) { return row.*column == value; }, condition);
}

}  // namespace qorm::util
