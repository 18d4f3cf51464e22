scuffler_pack(Island pk4)
