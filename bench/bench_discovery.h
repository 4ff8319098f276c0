// The discovery half of the benchmark: what finding the locations costs each
// analysis, which looks for them afresh.
#pragma once

// Gives the prefix's profile the browsers of a well-used machine (Chrome,
// Edge and Firefox, each with several profiles), times DiscoverLocations alone and with the location rules
// that the first scan of an analysis builds, prints the figures and removes
// what it made. Run it only in a throw-away prefix. Returns 0 when the
// browsers could be made and were found.
int BenchDiscovery();
