#pragma once
#include <string>

// Where the pieces of a gift box sit inside the box's own size: widths and left edges are
// fractions of its width, heights and tops of its height, except the shadow's height, which
// follows the width.
struct stickerBookBoxParameters {
  stickerBookBoxParameters(double shadowW, double shadowH, double shadowX, double shadowY, double buttomW,
                           double buttomH, double buttomX, double buttomY, double topW, double topH, double topX,
                           double topY, double backW, double backH, double backX, double backY)
      : shadowW(shadowW), shadowH(shadowH), shadowX(shadowX), shadowY(shadowY), buttomW(buttomW), buttomH(buttomH),
        buttomX(buttomX), buttomY(buttomY), topW(topW), topH(topH), topX(topX), topY(topY), backW(backW),
        backH(backH), backX(backX), backY(backY) {}

  double shadowW, shadowH, shadowX, shadowY;
  double buttomW, buttomH, buttomX, buttomY;
  double topW, topH, topX, topY;
  double backW, backH, backX, backY;
};

// One kind of gift box: its stickers, its height for its width, its atlas and its layout.
struct GiftBoxKind {
  std::string name;
  int stickers;
  double heightRatio;
  std::string atlas;
  stickerBookBoxParameters layout;
};

// The kind named by `name` ("green", "blue" or "orange"); green for any other name.
const GiftBoxKind& giftBoxKind(const std::string& name);
