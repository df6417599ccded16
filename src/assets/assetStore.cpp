/*
 * One store, read through const assets and filled through loadingAssets().
 */
#include "assets/assetStore.h"

namespace {
AssetStore store;
}  // namespace

const AssetStore& assets = store;

AssetStore& loadingAssets() { return store; }
