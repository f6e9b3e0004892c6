// The game's two languages. The overlay speaks the chosen one, and the
// pictures that carry words (the title, the value sheet's labels and
// banners, the block marks, the paused marker) come in a set for each.
#pragma once

namespace pomute {

enum class Language { Japanese, English };

}  // namespace pomute
