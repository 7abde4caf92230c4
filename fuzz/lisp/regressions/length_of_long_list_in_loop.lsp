(setq l (list 1)) (repeat 14 (setq l (append l l))) (repeat 100000 (length l))
