/*
 * Holds the fixed table of gift box kinds and finds one by its exact name.
 */
#include "Objects/stickerBookBoxParameters.h"

#include "platform/Log.h"

const GiftBoxKind& giftBoxKind(const std::string& name) {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const GiftBoxKind kinds[] = {
      {"green", 4, 0.690431519, "greenBox",
       {1, 0.345, 0, 0.652173913, 0.6566, 0.41847, 0.27, 0.54076, 0.78424, 0.584, 0.2, 0, 0.6754, 0.2146, 0.2607,
        0.32608}},
      {"blue", 6, 0.710758377425, "blueBox",
       {0.910053, 0.305211, 0.045643, 0.677419, 0.6331569, 0.364764, 0.282186, 0.545906, 0.765432, 0.617866,
        0.213403, 0, 0.654321, 0.2059553, 0.271605, 0.3449131}},
      {"orange", 8, 0.69776119402985, "orangeBox",
       {0.9347015, 0.3181818, 0.009328, 0.673796, 0.660447761194, 0.403743315508, 0.26119402, 0.534759, 0.79291,
        0.553476, 0.195895, 0.0080213, 0.692164, 0.2165775, 0.2462686, 0.318181818}},
  };
  for (const auto& kind : kinds)
    if (kind.name == name) return kind;
  platform::logLine("gift box: unknown kind '" + name + "'; using green");
  // The fallback is the first row, so green must stay first in the table.
  return kinds[0];
}
