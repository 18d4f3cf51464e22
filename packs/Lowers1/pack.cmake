scuffler_pack(Lowers1 pk2)
