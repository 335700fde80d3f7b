// What a copy costs while Offer Copied Links is on: the rule that decides
// whether a copied text is offered, over copies people make (links of
// both kinds, pages that are no video, sentences, a long text), and the
// first copy, which compiles the sites' patterns.
//   bench_clipboard_offer [ROUNDS]
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "intake/clipboard_offer.h"

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 2000;
  const std::vector<std::string> copies = {
      "https://www.youtube.com/watch?v=dQw4w9WgXcQ",
      "https://media.example.com/films/harbour.mp4",
      "https://news.example.com/2027/01/04/an-article-about-nothing.html",
      "https://vimeo.com/about",
      "http://192.168.1.5/clip.mp4",
      "Meet at the harbour at seven, bring the camera",
      std::string(1800, 'x'),
  };
  auto start = bench::Clock::now();
  OfferIn(copies.front());
  std::printf("first copy (patterns compiled): %.3f ms\n",
              bench::Milliseconds(bench::Clock::now() - start));
  for (const std::string& copy : copies) {
    std::vector<double> times;
    for (int round = 0; round < rounds; ++round) {
      start = bench::Clock::now();
      const bool offered = OfferIn(copy).has_value();
      times.push_back(bench::Milliseconds(bench::Clock::now() - start) * 1000);
      if (offered != OfferIn(copy).has_value()) return 1;
    }
    std::printf("%-48.48s median %7.2f us\n", copy.c_str(),
                bench::Median(times));
  }
  return 0;
}
