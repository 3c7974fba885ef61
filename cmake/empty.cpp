// Anchor source: the platform library is made of whole static archives.
