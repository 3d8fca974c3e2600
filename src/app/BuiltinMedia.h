#pragma once
#include <cstddef>
#include <string_view>
namespace builtin {
struct Media { const char* name; const unsigned char* data; std::size_t size; };
const Media* findMedia(std::string_view name);  // null when unknown
const Media* allMedia(std::size_t* count);
// A data table of the asset manifests as JSON text; null when unknown.
const char* findTable(std::string_view name);
}
