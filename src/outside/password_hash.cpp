#include "outside/password_hash.h"

#include <crypt.h>

#include <array>
#include <memory>

namespace zel {
namespace {

// crypt_rn's work area is large; it lives on the heap and is zeroed, as the
// library asks, before every use.
std::string run_crypt(const std::string& password, const std::string& setting) {
  auto data = std::make_unique<crypt_data>();
  const char* out = crypt_rn(password.c_str(), setting.c_str(), data.get(), static_cast<int>(sizeof(crypt_data)));
  // A failed hash is NULL or a text beginning with "*".
  if (out == nullptr || out[0] == '*') return {};
  return out;
}

}  // namespace

std::string hash_password(std::string_view password) {
  if (password.find('\0') != std::string_view::npos) return {};
  std::array<char, CRYPT_GENSALT_OUTPUT_SIZE> salt{};
  // No random bytes given: the library takes them from the system.
  if (crypt_gensalt_rn("$y$", 0, nullptr, 0, salt.data(), static_cast<int>(salt.size())) == nullptr) return {};
  return run_crypt(std::string(password), salt.data());
}

bool password_matches(std::string_view password, std::string_view hash) {
  if (hash.empty() || hash[0] != '$' || password.find('\0') != std::string_view::npos) return false;
  const std::string again = run_crypt(std::string(password), std::string(hash));
  if (again.size() != hash.size()) return false;
  // Compared in full, so that the time taken does not tell how much matched.
  unsigned char diff = 0;
  for (std::size_t i = 0; i < hash.size(); ++i) diff |= static_cast<unsigned char>(again[i] ^ hash[i]);
  return diff == 0;
}

}  // namespace zel
