// Reading the parts of a value read, through views of its nodes.
#include "json/view.h"

#include "json/document.h"

namespace kelo {

using json_detail::Kind;
using json_detail::Value;

bool JsonView::isNull() const { return value_ && value_->kind == Kind::Null; }
bool JsonView::isObject() const { return value_ && value_->kind == Kind::Object; }
bool JsonView::isArray() const { return value_ && value_->kind == Kind::Array; }

std::optional<std::string_view> JsonView::string() const {
  if (!value_ || value_->kind != Kind::String) return std::nullopt;
  return std::string_view(value_->bytes, value_->size);
}

std::optional<std::int64_t> JsonView::integer() const {
  if (!value_ || value_->kind != Kind::Integer) return std::nullopt;
  return value_->integer;
}

JsonView JsonView::member(std::string_view key) const {
  if (!isObject()) return {};
  // The reader keeps one member per key, so the first found is the only one.
  for (std::uint32_t i = 0; i < value_->size; ++i) {
    if (value_->members[i].keyView() == key) return JsonView(&value_->members[i].value);
  }
  return {};
}

std::size_t JsonView::size() const { return isArray() ? value_->size : 0; }

JsonView JsonView::element(std::size_t index) const {
  if (index >= size()) return {};
  return JsonView(&value_->elements[index]);
}

JsonView jsonRoot(const JSON& instance) {
  static constexpr Value kNull;
  if (instance.failed_) return {};
  if (!instance.doc_) return JsonView(&kNull);
  return JsonView(&instance.doc_->root);
}

}  // namespace kelo
