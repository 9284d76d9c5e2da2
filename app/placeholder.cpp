// Keeps the library non-empty until its first sources land.
namespace {
[[maybe_unused]] constexpr int kPlaceholder = 0;
}
