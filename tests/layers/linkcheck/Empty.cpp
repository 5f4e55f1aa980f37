// The link check of a game folder: a shared object made of the folder's whole library,
// linked with only the libraries of the folders below it, every symbol resolved.
